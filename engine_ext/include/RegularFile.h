// Opening files for reading only when they are regular files: the one test
// that the engine's file reader and the program's own readers share.
#ifndef __REGULAR_FILE_H_INCLUDED__
#define __REGULAR_FILE_H_INCLUDED__

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace irr
{
namespace io
{

//! True when the name is a regular file: not a folder, FIFO or device.
/** A folder opens for reading on POSIX systems and opening a FIFO waits for
a writer, so readers test a name before they open it. */
inline bool isRegularFile(const char* name)
{
	struct stat info;
	return stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

//! Opens a regular file for reading with the given read mode ("r", "rb").
/** Returns 0 for a name that is not a regular file, without opening it. The
name may be replaced between the test and the open: the open does not wait
(O_NONBLOCK), and what it opened must still be a regular file, so a FIFO put
there in the meantime fails at once as well. */
inline FILE* openRegularFile(const char* name, const char* mode = "rb")
{
	if (!isRegularFile(name))
		return 0;
	const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return 0;
	struct stat info;
	FILE* file = 0;
	if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fcntl(fd, F_SETFL, 0) == 0)
		file = fdopen(fd, mode);
	if (!file)
		close(fd);
	return file;
}

} // end namespace io
} // end namespace irr

#endif
