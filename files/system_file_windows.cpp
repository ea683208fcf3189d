#include "files/system_file.h"

#include "files/byte_scan.h"
#include "files/line_file_error.h"

#include <windows.h>

namespace {

// The code page of the program's text: names are typed in it.
constexpr UINT namePage = 437;

// Inputs may be read and written by other programs while the run reads them; so may the
// output, whose writers keep out of each other's way by the lock.
constexpr DWORD shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The lock is one byte far past any data a file can hold, so that it keeps out other
// writers of this program without stopping anyone from reading or writing the file.
constexpr DWORD lockOffsetLow = 0xFFFFFFFF;
constexpr DWORD lockOffsetHigh = 0x7FFFFFFF;

// The user's terms for what the system reports.
FileProblem problemOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return FileProblem::noSuchFile;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
        return FileProblem::noSuchFolder;
    case ERROR_ACCESS_DENIED:
        return FileProblem::notAllowed;
    case ERROR_WRITE_PROTECT:
        return FileProblem::readOnlyDisk;
    case ERROR_SHARING_VIOLATION:
        return FileProblem::inUse;
    case ERROR_TOO_MANY_OPEN_FILES:
        return FileProblem::tooManyOpenFiles;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return FileProblem::unusableName;
    case ERROR_FILENAME_EXCED_RANGE:
        return FileProblem::nameTooLong;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileProblem::diskFull;
    case ERROR_FILE_TOO_LARGE:
        return FileProblem::fileTooLarge;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
        return FileProblem::pipeClosed;
    default:
        return FileProblem::other;
    }
}

[[noreturn]] void failWith(FileProblem problem, DWORD error, const std::string& what) {
    const std::string reason = "system error " + std::to_string(error);
    LineFileError failure(problem, what + ": " + reason);
    failure.cause().systemReason = reason;
    throw failure;
}

[[noreturn]] void failWithReason(const std::string& what) {
    const DWORD error = GetLastError();
    failWith(problemOf(error), error, what);
}

// The shared header keeps the HANDLE as an integer, so that it names no Windows type.
HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle); // NOLINT(performance-no-int-to-ptr)
}

std::wstring wideName(const std::string& path) {
    const int length = static_cast<int>(path.size());
    const int wideLength = MultiByteToWideChar(namePage, 0, path.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    if (wideLength == 0 ||
        MultiByteToWideChar(namePage, 0, path.data(), length, wide.data(), wideLength) == 0) {
        failWithReason("name not convertible");
    }
    return wide;
}

HANDLE openFile(const std::string& path, DWORD access, DWORD disposition,
                DWORD sharing = shareMode) {
    return CreateFileW(wideName(path).c_str(), access, sharing, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

BY_HANDLE_FILE_INFORMATION informationOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(handle, &information) == 0) {
        failWithReason("cannot ask the file's status");
    }
    return information;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& information) {
    return {information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// Refuses anything but a file on a disk: a console, a pipe, the null device, a printer. A
// folder does not open at all without FILE_FLAG_BACKUP_SEMANTICS.
void requireDiskFile(HANDLE handle) {
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        throw LineFileError(type == FILE_TYPE_PIPE ? FileProblem::isPipe : FileProblem::isDevice,
                            "not a regular file");
    }
}

// An open of the path refused: a folder is told from a file that may not be opened.
[[noreturn]] void failToOpen(const std::string& path, const std::string& what) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wideName(path).c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        failWith(FileProblem::isFolder, error, what);
    }
    failWith(problemOf(error), error, what);
}

// A scratch file in the folder, removed by the system when its last handle closes, however
// the program ends.
HANDLE scratchIn(const std::wstring& folder) {
    wchar_t name[MAX_PATH + 1];
    if (GetTempFileNameW(folder.c_str(), L"cs", 0, name) == 0) {
        failWithReason("cannot make a scratch file");
    }
    const HANDLE handle =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD reason = GetLastError();
        DeleteFileW(name);
        SetLastError(reason);
        failWithReason("cannot open the scratch file");
    }
    return handle;
}

} // namespace

SystemFile::~SystemFile() {
    if (handle_ != noHandle) {
        CloseHandle(handleOf(handle_));
    }
}

// An open that shares reading alone is refused while any handle has the file open for
// writing: when it succeeds, the file is none that this program writes, which the identity
// query (a slow call) would have told. The handle is then opened again on the same file,
// sharing writing too, so that other programs may write the file while the run reads it.
SystemFile SystemFile::openForReading(const std::string& path) {
    HANDLE handle = openFile(path, GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    const bool writtenByNone = handle != INVALID_HANDLE_VALUE;
    if (!writtenByNone && GetLastError() == ERROR_SHARING_VIOLATION) {
        handle = openFile(path, GENERIC_READ, OPEN_EXISTING);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        failToOpen(path, "cannot open for reading");
    }
    SystemFile file(reinterpret_cast<std::intptr_t>(handle));
    requireDiskFile(handle);
    if (writtenByNone) {
        const HANDLE shared = ReOpenFile(handle, GENERIC_READ, shareMode, 0);
        if (shared == INVALID_HANDLE_VALUE) {
            failWithReason("cannot open for reading");
        }
        file = SystemFile(reinterpret_cast<std::intptr_t>(shared));
        file.writtenByNone_ = true;
    }
    return file;
}

SystemFile SystemFile::openForWriting(const std::string& path) {
    HANDLE handle = openFile(path, GENERIC_WRITE, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
        handle = openFile(path, GENERIC_WRITE, OPEN_ALWAYS);
        // A create refused for want of rights is the folder's refusal.
        if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
            failWith(FileProblem::folderNotWritable, ERROR_ACCESS_DENIED, "cannot create");
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        failToOpen(path, "cannot open for writing");
    }
    SystemFile file(reinterpret_cast<std::intptr_t>(handle));
    requireDiskFile(handle);
    return file;
}

SystemFile SystemFile::openScratch() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        failWithReason("cannot find the folder for temporary files");
    }
    return SystemFile(reinterpret_cast<std::intptr_t>(scratchIn(folder)));
}

// The folder is the path up to its last separator, which stays, so that a drive's root stays
// the root.
SystemFile SystemFile::openScratchBeside(const std::string& path) {
    const std::wstring wide = wideName(path);
    const std::size_t separator = wide.find_last_of(L"\\/:");
    const HANDLE handle =
        scratchIn(separator == std::wstring::npos ? L"." : wide.substr(0, separator + 1));
    return SystemFile(reinterpret_cast<std::intptr_t>(handle));
}

SystemFile SystemFile::standardOutput() {
    const HANDLE process = GetCurrentProcess();
    HANDLE handle = nullptr;
    if (DuplicateHandle(process, GetStdHandle(STD_OUTPUT_HANDLE), process, &handle, 0, FALSE,
                        DUPLICATE_SAME_ACCESS) == 0) {
        failWithReason("cannot use the standard output");
    }
    SystemFile file(reinterpret_cast<std::intptr_t>(handle));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        file.identity_ = FileIdentity{};
    }
    return file;
}

std::int64_t SystemFile::writePosition() const {
    LARGE_INTEGER position{};
    if (SetFilePointerEx(handleOf(handle_), LARGE_INTEGER{}, &position, FILE_CURRENT) == 0) {
        return 0;
    }
    return position.QuadPart;
}

void SystemFile::lock() {
    OVERLAPPED at{};
    at.Offset = lockOffsetLow;
    at.OffsetHigh = lockOffsetHigh;
    if (LockFileEx(handleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &at) == 0) {
        if (GetLastError() == ERROR_LOCK_VIOLATION) {
            throw LineFileError(FileProblem::outputInUse, "another writer holds the lock");
        }
        failWithReason("cannot lock the file");
    }
}

std::size_t SystemFile::read(char* into, std::size_t count) {
    DWORD got = 0;
    if (ReadFile(handleOf(handle_), into, static_cast<DWORD>(count), &got, nullptr) == 0) {
        failWithReason("read fault");
    }
    return got;
}

// The read moves the position on a handle opened for plain reads and writes.
std::size_t SystemFile::readAt(std::int64_t offset, char* into, std::size_t count) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (ReadFile(handleOf(handle_), into, static_cast<DWORD>(count), &got, &at) == 0) {
        if (GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        failWithReason("read fault");
    }
    return got;
}

// WriteFile has no gathering form for ordinary files, so the line and its end are joined.
void SystemFile::write(std::string_view text, std::string_view lineEnd) {
    std::string line;
    line.reserve(text.size() + lineEnd.size());
    line.append(text).append(lineEnd);
    std::string_view rest = line;
    while (!rest.empty()) {
        DWORD written = 0;
        if (WriteFile(handleOf(handle_), rest.data(), static_cast<DWORD>(rest.size()), &written,
                      nullptr) == 0) {
            failWithReason("write refused");
        }
        if (written == 0) {
            throw LineFileError("write took no bytes");
        }
        rest.remove_prefix(written);
    }
}

void SystemFile::truncate(std::int64_t length) {
    LARGE_INTEGER position{};
    position.QuadPart = length;
    if (SetFilePointerEx(handleOf(handle_), position, nullptr, FILE_BEGIN) == 0 ||
        SetEndOfFile(handleOf(handle_)) == 0) {
        failWithReason("cannot set the file's length");
    }
}

void SystemFile::moveTo(std::int64_t offset) {
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    if (SetFilePointerEx(handleOf(handle_), at, nullptr, FILE_BEGIN) == 0) {
        failWithReason("cannot move in the file");
    }
}

std::int64_t SystemFile::size() const {
    LARGE_INTEGER size{};
    if (GetFileSizeEx(handleOf(handle_), &size) == 0) {
        failWithReason("cannot ask the file's size");
    }
    return size.QuadPart;
}

FileIdentity SystemFile::identity() const {
    if (!identity_) {
        identity_ = identityOf(informationOf(handleOf(handle_)));
    }
    return *identity_;
}

void SystemFile::close() {
    if (CloseHandle(handleOf(std::exchange(handle_, noHandle))) == 0) {
        failWithReason("close refused");
    }
}

// msvcrt's memchr takes one byte at a time; SSE2, which every x86-64 CPU has, takes 16.
const char* findByte(const char* begin, std::size_t count, char byte) {
    return ByteScan::findByteVector(begin, count, byte);
}
