/*
 * Runs test work in a forked child and changes what a process may use, so that the test process
 * itself stays as it was. The child sends its result as UTF-8 through a pipe and leaves by an exit
 * code; the parent collects until end of file, reaps the child and accepts the text only with exit
 * code 0. The address-space limit and the private disk outlast the call that sets them, so they
 * belong inside the work given to the child, while the file-size limit is undone by its
 * destructor.
 */
#include "ChildProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define NORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVANE_ASAN 1
#endif
#endif

namespace ChildProcess {

namespace {

constexpr qint64 TimeoutMs = 120000; // a child taking longer is stuck

// Sends the text in one write, as the kernel requires for the id maps, so a short write counts as
// failure.
bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    close(fd);
    return ok;
}

} // namespace

std::optional<QString> run(const std::function<QString()> &work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        // The test's crash handlers would wait for threads the child does not have.
        for (const int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTERM})
            std::signal(sig, SIG_DFL);
        close(fds[0]);
        QByteArray out;
        try {
            out = work().toUtf8();
        } catch (...) {
            _exit(4); // not on into the test run, which belongs to the parent
        }
        // A pipe may take less than was offered, so the rest is sent from where the last write
        // stopped.
        for (qsizetype at = 0; at < out.size();) {
            const ssize_t n = write(fds[1], out.constData() + at, static_cast<size_t>(out.size() - at));
            if (n <= 0)
                _exit(3);
            at += n;
        }
        _exit(0); // no exit handlers: they belong to the test process
    }
    // While the parent held this end open, read would not report end of file after the child's
    // exit.
    close(fds[1]);
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    // poll waits at most a second, so the time limit is checked even when a stuck child sends
    // nothing.
    while (!finished && clock.elapsed() < TimeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            out.append(buffer, n);
        else
            finished = true;
    }
    close(fds[0]);
    // Killed before waitpid, which would otherwise block on a child that is still running.
    if (!finished)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(out);
}

bool limitAddressSpace(qint64 headroom)
{
#ifndef NORVANE_ASAN
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("VmSize:\\s*(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    if (!m.hasMatch())
        return false;
    // VmSize is in kB: 200000 kB and a headroom of 1048576 give 204800000 + 1048576 = 205848576
    // bytes. The hard limit drops too, so an unprivileged process cannot raise it again.
    const auto limit = static_cast<rlim_t>(m.captured(1).toLongLong() * 1024 + headroom);
    const rlimit l{limit, limit};
    return setrlimit(RLIMIT_AS, &l) == 0;
#else
    Q_UNUSED(headroom);
    return false;
#endif
}

bool mountDisk(const QString &folder, qint64 bytes)
{
    // Read before unshare, since the new namespace shows no real ids until the maps are written.
    // An unprivileged process must also deny setgroups before writing gid_map.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // This user is root in the new namespace, so that it may mount and own the files.
    if (!writeProcFile("/proc/self/setgroups", "deny")
        || !writeProcFile("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")
        || !writeProcFile("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
        return false;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    return mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

bool fillDiskLeaving(const QString &folder, qint64 left)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray chunk(4096, 'f');
    off_t size = 0;
    for (ssize_t n; (n = write(fd, chunk.constData(), static_cast<size_t>(chunk.size()))) > 0;)
        size += n;
    // If the writes stopped at 1048576 bytes and left is 8192, the filler shrinks to 1040384. The
    // size check keeps the new length from going negative.
    const bool ok = size >= left && ftruncate(fd, size - left) == 0;
    close(fd);
    return ok;
}

} // namespace ChildProcess

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    // The hard limit stays, so that the destructor may raise the soft one again.
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}
