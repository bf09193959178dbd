/*
 * Treats a zip archive as an ordered list of named parts that can be read, replaced, removed and
 * saved as a new archive in memory. An entry either points into the opened archive by its
 * sourceIndex or, once put, has sourceIndex -1 and carries its own content. Opening only lists the
 * entries; a part is unpacked when it is read, and saving copies untouched parts in their
 * compressed form. libzip reads the old archive in place, so sourceBytes_ must stay unchanged for
 * as long as source_ is open.
 */
#include "XlsxPackage.h"

#include <zip.h>

namespace {

// Deflate level for the parts written anew: on sheet XML, level 3 is about 1.6 times
// as fast as the default level 6 for a file 7% larger (level 1: 25% larger).
constexpr zip_uint32_t CompressionLevel = 3;

// The largest part read: far beyond any sheet a finance export meets, and a size
// claimed by a hostile archive is refused before anything is allocated for it.
constexpr zip_uint64_t MaxPartSize = 256 * 1024 * 1024;
// Deflate packs at most 1032 bytes into one, so a deflated part cannot unpack to more
// than 1032 times the archive holding it.
constexpr zip_uint64_t MaxDeflateRatio = 1032;

// The text belongs to the zip_error_t, so it is copied into a QString before the caller calls
// zip_error_fini.
QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

XlsxPackage::~XlsxPackage()
{
    // Discarding closes the archive without writing. It happens while sourceBytes_, which it reads
    // from, still exists.
    if (source_)
        zip_discard(source_);
}

bool XlsxPackage::open(QByteArray archive, QString *error)
{
    // Moved into the member first, because the buffer source made from it keeps a pointer and
    // takes no copy.
    sourceBytes_ = std::move(archive);
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *src = zip_source_buffer_create(sourceBytes_.constData(), static_cast<zip_uint64_t>(sourceBytes_.size()),
                                                 0, &ze);
    if (src)
        source_ = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (!source_) {
        *error = zipErrorText(&ze);
        // zip_open_from_source takes src over only when it succeeds; after a failure it is still
        // ours to free.
        if (src)
            zip_source_free(src);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);
    const zip_int64_t count = zip_get_num_entries(source_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(source_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // The archive index is stored with the entry, since positions in entries_ shift when a
        // part is removed.
        if (name)
            entries_.push_back({QString::fromUtf8(name), i, {}});
    }
    return true;
}

int XlsxPackage::find(const QString &part) const
{
    // Package part names are compared without case, so "xl/Styles.xml" finds "xl/styles.xml". Of
    // several matches the first wins.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name.compare(part, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

std::optional<QByteArray> XlsxPackage::read(const QString &part, QString *error) const
{
    const int i = find(part);
    if (i < 0) {
        *error = QStringLiteral("缺少 %1").arg(part);
        return std::nullopt;
    }
    const Entry &e = entries_[static_cast<size_t>(i)];
    // A part put earlier is returned from memory, so changes are seen before they are saved.
    if (e.sourceIndex < 0)
        return e.content;
    zip_stat_t st;
    if (zip_stat_index(source_, static_cast<zip_uint64_t>(e.sourceIndex), 0, &st) != 0) {
        *error = QStringLiteral("%1: %2").arg(part, QString::fromUtf8(zip_strerror(source_)));
        return std::nullopt;
    }
    // Must come before the buffer is allocated, as that takes its size from what the archive
    // claims.
    if (!plausibleSize(st)) {
        *error = QStringLiteral("%1 声称的大小不可信").arg(part);
        return std::nullopt;
    }
    zip_file_t *file = zip_fopen_index(source_, static_cast<zip_uint64_t>(e.sourceIndex), 0);
    if (!file) {
        *error = QStringLiteral("%1: %2").arg(part, QString::fromUtf8(zip_strerror(source_)));
        return std::nullopt;
    }
    QByteArray content(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const bool whole = zip_fread(file, content.data(), st.size) == static_cast<zip_int64_t>(st.size);
    // libzip checks the checksum only when a read reaches the end of the part, which a
    // read of just its size does not: the byte asked for beyond it must not come.
    char beyond;
    // The extra read returns 0 at a proper end, 1 when the part is longer than claimed and -1 when
    // the checksum is wrong; only 0 is accepted.
    const bool sound = whole && zip_fread(file, &beyond, 1) == 0;
    zip_fclose(file);
    if (!sound) {
        *error = QStringLiteral("%1 已损坏，无法读取").arg(part);
        return std::nullopt;
    }
    return content;
}

// For an archive of 1000 bytes, a stored part may claim up to 1000 bytes and a deflated one up to
// 1,032,000. Other methods are bound by MaxPartSize alone, and a part whose size or method is
// unknown is refused.
bool XlsxPackage::plausibleSize(const zip_stat_t &st) const
{
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD) || st.size > MaxPartSize)
        return false;
    const auto archiveSize = static_cast<zip_uint64_t>(sourceBytes_.size());
    if (st.comp_method == ZIP_CM_STORE)
        return st.size <= archiveSize;
    if (st.comp_method == ZIP_CM_DEFLATE)
        return st.size <= archiveSize * MaxDeflateRatio;
    return true;
}

void XlsxPackage::put(const QString &part, QByteArray content)
{
    const int i = find(part);
    if (i < 0) {
        entries_.push_back({part, -1, std::move(content)});
        return;
    }
    // The entry keeps its place and the spelling of its name; the -1 is what makes read and save
    // use the new content.
    entries_[static_cast<size_t>(i)].sourceIndex = -1;
    entries_[static_cast<size_t>(i)].content = std::move(content);
}

void XlsxPackage::remove(const QString &part)
{
    const int i = find(part);
    // Only the entry goes: content types and relationships that name the part are left for the
    // caller to change.
    if (i >= 0)
        entries_.erase(entries_.begin() + i);
}

std::optional<QByteArray> XlsxPackage::save(QString *error) const
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t *out = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &ze) : nullptr;
    if (!out) {
        *error = zipErrorText(&ze);
        if (buffer)
            zip_source_free(buffer);
        zip_error_fini(&ze);
        return std::nullopt;
    }
    zip_error_fini(&ze);
    // zip_close releases the source it wrote to. This extra reference keeps the buffer alive to be
    // read back, and each way out below has to free it.
    zip_source_keep(buffer);

    bool ok = true;
    for (const Entry &e : entries_) {
        zip_source_t *src = nullptr;
        zip_int32_t method = ZIP_CM_DEFLATE;
        zip_uint32_t level = CompressionLevel;
        if (e.sourceIndex >= 0) {
            // Copied as stored in the old archive, without unpacking it.
            zip_stat_t st;
            zip_stat_index(source_, static_cast<zip_uint64_t>(e.sourceIndex), 0, &st);
            // Asking for the method the part already has lets libzip pass the packed bytes
            // through; another one would make it unpack and compress them again.
            method = static_cast<zip_int32_t>(st.comp_method);
            level = 0;
            src = zip_source_zip(out, source_, static_cast<zip_uint64_t>(e.sourceIndex), 0, 0, -1);
        } else {
            // The content is not copied here and is compressed only in zip_close, so entries_ must
            // not change before that.
            src = zip_source_buffer(out, e.content.constData(), static_cast<zip_uint64_t>(e.content.size()), 0);
        }
        const QByteArray name = e.name.toUtf8();
        const zip_int64_t index = src ? zip_file_add(out, name.constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // As with opening, zip_file_add owns src only if it succeeded.
            if (src)
                zip_source_free(src);
            ok = false;
            break;
        }
        zip_set_file_compression(out, static_cast<zip_uint64_t>(index), method, level);
    }
    // A failed zip_close leaves the archive open, so it is discarded here, after its error text
    // has been copied.
    if (!ok || zip_close(out) != 0) {
        *error = QString::fromUtf8(zip_strerror(out));
        zip_discard(out);
        zip_source_free(buffer);
        return std::nullopt;
    }

    std::optional<QByteArray> bytes;
    if (zip_source_open(buffer) == 0) {
        // The size is found by seeking to the end. A read that yields fewer bytes leaves bytes
        // empty, which is reported below as a failure.
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        QByteArray all(static_cast<qsizetype>(size), Qt::Uninitialized);
        if (zip_source_read(buffer, all.data(), static_cast<zip_uint64_t>(size)) == size)
            bytes = std::move(all);
        zip_source_close(buffer);
    }
    if (!bytes)
        *error = QStringLiteral("无法取出压缩包内容");
    zip_source_free(buffer);
    return bytes;
}
