#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <sys/resource.h>

// Test runs whose process must be changed in ways the test process cannot afford: an
// address-space limit, a file-size limit, a disk of its own, a crash.
namespace ChildProcess {

// What work returned, run in a forked child; nullopt when the child did not come back
// (it crashed, aborted, or took two minutes). The child must not use QTest's checks.
std::optional<QString> run(const std::function<QString()> &work);

// Limits the calling process to its present address space plus headroom bytes, so
// that an allocation beyond it fails. False, limiting nothing, under AddressSanitizer,
// which reserves far more address space than it uses.
bool limitAddressSpace(qint64 headroom);

// Mounts a tmpfs of that many bytes on the folder, in new user and mount namespaces
// of the calling process, which must be single-threaded (a forked child is); false
// when the system does not allow it.
bool mountDisk(const QString &folder, qint64 bytes);

// Fills the disk of the folder with a file until only `left` bytes (whole pages) stay
// free; false when it cannot.
bool fillDiskLeaving(const QString &folder, qint64 left);

} // namespace ChildProcess

// Limits the size of every file the process writes, as a full disk would, and ignores
// the signal that would otherwise kill it: the write fails with "File too large".
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};
