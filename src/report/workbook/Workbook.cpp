/*
 * Checks a request to write sheets, builds the complete new archive in memory and only then
 * replaces the file at the path. buildArchive starts from the existing package or from the minimal
 * one, puts in the sheets one after another while their formats gather in one styles object, then
 * stores the styles and workbook parts and packs the result. The finished bytes go through a
 * ReplacingFile, so a failure in an earlier stage leaves the old file alone. Errors travel as
 * text, through the error pointer inside buildArchive and as a WorkbookResult from write.
 */
#include "Workbook.h"

#include "ReplacingFile.h"
#include "XlsxMinimalWorkbook.h"
#include "XlsxPackage.h"
#include "XlsxSheetWriter.h"
#include "XlsxStyles.h"
#include "XlsxWorkbookParts.h"

#include <QFile>
#include <QFileInfo>

#include <new>
#include <optional>

namespace {

constexpr qsizetype MaxSheetNameLength = 31;

WorkbookResult failed(const QString &error)
{
    return {error};
}

// The archive of the workbook with the sheets put in, or nullopt with the reason.
std::optional<QByteArray> buildArchive(const QString &path, const std::vector<const WorkbookSheet *> &sheets,
                                       QString *error)
{
    XlsxPackage package;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("无法读取“%1”：%2").arg(path, file.errorString());
            return std::nullopt;
        }
        QString why;
        if (!package.open(file.readAll(), &why)) {
            *error = QStringLiteral("“%1”不是可读的 Excel 工作簿（%2），文件未改动").arg(path, why);
            return std::nullopt;
        }
    } else {
        XlsxMinimalWorkbook::putInto(package);
    }
    XlsxWorkbookParts parts;
    XlsxStyles styles;
    QString why;
    std::optional<QByteArray> stylesXml;
    // The order matters: stylesPart() is asked for only after load has succeeded, and stylesXml is
    // dereferenced only once read has filled it. The first step to fail ends the chain, and why
    // then holds its reason.
    if (!parts.load(package, &why) || !(stylesXml = package.read(parts.stylesPart(), &why))
        || !styles.parse(*stylesXml, &why)) {
        *error = QStringLiteral("“%1”不是可读的 Excel 工作簿（%2），文件未改动").arg(path, why);
        return std::nullopt;
    }
    // All sheets share one styles object, so its XML is taken after the loop, when the formats of
    // the last sheet are in it too.
    for (const WorkbookSheet *sheet : sheets) {
        // A callback rather than ready XML, because the writer also needs the XlsxKeptSheet, which
        // is known only inside putSheet.
        const auto xmlOf = [&](const XlsxKeptSheet &kept) {
            return XlsxSheetWriter::write(
                *sheet, [&styles](const WorkbookFormat &f) { return styles.cellFormatOf(f); }, kept);
        };
        if (!parts.putSheet(sheet->name(), xmlOf, error))
            return std::nullopt;
        // The format callback returns a bare index and cannot report trouble, so the styles object
        // is asked after each sheet.
        if (!styles.error().isEmpty()) {
            *error = styles.error();
            return std::nullopt;
        }
    }
    package.put(parts.stylesPart(), styles.toUtf8());
    parts.store();
    return package.save(error);
}

} // namespace

QString Workbook::sheetNameError(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("工作表名称不能为空");
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts
    // as two of the 31.
    if (name.size() > MaxSheetNameLength)
        return QStringLiteral("工作表名称不能超过 31 个字符：“%1”").arg(name);
    for (const QChar c : name) {
        if (QStringView(u":\\/?*[]").contains(c))
            return QStringLiteral("工作表名称不能含有 : \\ / ? * [ ] 这些字符：“%1”").arg(name);
        if (c.unicode() < 0x20 || c.unicode() >= 0xFFFE)
            return QStringLiteral("工作表名称不能含有控制字符");
    }
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return QStringLiteral("工作表名称不能以单引号开头或结尾：“%1”").arg(name);
    if (name.compare(u"History", Qt::CaseInsensitive) == 0)
        return QStringLiteral("“%1”是保留的工作表名称").arg(name);
    return {};
}

WorkbookResult Workbook::write(const QString &path, const WorkbookSheet &sheet)
{
    return write(path, std::vector<const WorkbookSheet *>{&sheet});
}

WorkbookResult Workbook::write(const QString &path, const std::vector<const WorkbookSheet *> &sheets)
{
    if (path.isEmpty())
        return failed(QStringLiteral("没有指定文件名"));
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return failed(QStringLiteral("不能写入旧的 .xls 格式，请使用 .xlsx 文件名：“%1”").arg(path));
    if (sheets.empty())
        return failed(QStringLiteral("没有要写入的工作表"));
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (const QString why = sheetNameError(sheets[i]->name()); !why.isEmpty())
            return failed(why);
        // Each name is compared with those before it, ignoring case: "Data" and "data" in one call
        // are refused.
        for (size_t j = 0; j < i; ++j)
            if (sheets[j]->name().compare(sheets[i]->name(), Qt::CaseInsensitive) == 0)
                return failed(QStringLiteral("两个工作表同名：“%1”").arg(sheets[i]->name()));
    }
    const QFileInfo info(path);
    if (info.isDir())
        return failed(QStringLiteral("“%1”是文件夹").arg(path));
    // A file without any write permission is read-only to its owner on purpose (and on
    // Windows carries the read-only attribute); it is not replaced behind their back.
    if (info.exists()
        && !(info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        return failed(QStringLiteral("“%1”是只读文件").arg(path));

    QString error;
    std::optional<QByteArray> archive;
    try {
        // Parts and archive are held in memory, so a large workbook can exhaust it. The target has
        // not been opened for writing by then, which is why the message can say it is unchanged.
        archive = buildArchive(path, sheets, &error);
    } catch (const std::bad_alloc &) {
        return failed(QStringLiteral("内存不足，无法写入“%1”，文件未改动").arg(path));
    }
    if (!archive)
        return failed(error);

    ReplacingFile file(path);
    // The result of write is not looked at here: a short write is remembered by ReplacingFile and
    // makes replace() fail. A failed open leaves isOpen() false, so replace() is not tried.
    if (file.open(QIODevice::WriteOnly))
        file.write(*archive);
    if (!file.isOpen() || !file.replace())
        return failed(file.failureText());
    return {};
}
