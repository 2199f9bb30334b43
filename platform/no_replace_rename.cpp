// Renaming without replacing, in whichever way the file system allows.
#include "platform/no_replace_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"

namespace platform {
namespace {

bool unsupported(int error_number) {
  return error_number == EINVAL || error_number == ENOSYS || error_number == EOPNOTSUPP ||
         error_number == ENOTSUP;
}

}  // namespace

int rename_atomic_no_replace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  return unsupported(errno) ? ENOTSUP : errno;
#else
  return ENOTSUP;
#endif
}

int rename_by_link(const std::string& from, const std::string& to) {
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0) {
    // FAT-like file systems have no hard links and say EPERM.
    return unsupported(errno) || errno == EPERM ? ENOTSUP : errno;
  }
  if (::unlinkat(AT_FDCWD, from.c_str(), 0) != 0) {
    const int error_number = errno;
    ::unlinkat(AT_FDCWD, to.c_str(), 0);  // back to one name: the original
    return error_number;
  }
  return 0;
}

int rename_by_placeholder(const std::string& from, const std::string& to) {
  // The exclusive create claims the name; the rename then replaces only our
  // own empty file.
  UniqueFd placeholder(retry_on_eintr(
      [&] { return ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); }));
  if (!placeholder) return errno;
  placeholder.close();
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(to.c_str());
    return error_number;
  }
  return 0;
}

int rename_no_replace(const std::string& from, const std::string& to) {
  int result = rename_atomic_no_replace(from, to);
  if (result != ENOTSUP) return result;
  result = rename_by_link(from, to);
  if (result != ENOTSUP) return result;
  return rename_by_placeholder(from, to);
}

}  // namespace platform
