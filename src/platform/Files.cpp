/*
 * Implements files and paths on a POSIX system, with one optional folder held in memory. Each
 * entry point first asks inMemory whether a path lies under the mounted prefix; if so it works on
 * the MemoryFolder table by key, where a folder exists only as the shared start of its files'
 * keys. Otherwise nativePath turns the path into a disk path. Text is decoded by its byte-order
 * mark, writes go through a temporary file renamed over the target, and failing loads and saves
 * throw PlatformError with the system's error text.
 */
#include "platform/Files.h"

#include "platform/Platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// Files and paths. The game's own data and save paths were written for a file
// system that ignores letter case ("Data" beside "/data/settings.txt", "Profiles"
// beside "profiles"), so every operation here goes through nativePath, which
// finds the existing spelling of each part of a path.
namespace {

// The folder held in memory, if any: its prefix without a trailing "/".
struct MemoryMount {
    std::string prefix;
    MemoryFolder *files = nullptr;
};

MemoryMount &memoryMount()
{
    // One mount at a time; MountMemoryFolder replaces it.
    static MemoryMount mount;
    return mount;
}

// The memory table that holds `path`, with the path's key in it; nullptr when
// the path lies on the disk. The folder itself has the empty key.
MemoryFolder *inMemory(const String &path, std::string &key)
{
    const MemoryMount &mount = memoryMount();
    if (!mount.files)
        return nullptr;
    std::string native = ToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    // Example with prefix "/mem": "/mem/a/b/" gives key "a/b", "/mem" gives the empty key, and
    // "/memo" fails the separator check below.
    if (native.compare(0, mount.prefix.size(), mount.prefix) != 0)
        return nullptr;
    if (native.size() == mount.prefix.size()) {
        key.clear();
        return mount.files;
    }
    if (native[mount.prefix.size()] != '/')
        return nullptr;
    key = native.substr(mount.prefix.size() + 1);
    // Trailing slashes are stripped so "a/" and "a" reach the same key.
    while (!key.empty() && key.back() == '/')
        key.pop_back();
    return mount.files;
}

bool isMemoryFolder(const MemoryFolder &files, const std::string &key)
{
    if (key.empty())
        return true;
    // The table is ordered, so lower_bound finds the first key starting with key + "/" if one
    // exists. Example: for "a", "a/b" is found, while "a.txt" sorts before "a/" and is passed
    // over.
    const auto next = files.lower_bound(key + "/");
    return next != files.end() && next->first.compare(0, key.size() + 1, key + "/") == 0;
}

bool statOf(const std::string &path, struct stat &st)
{
    return ::stat(path.c_str(), &st) == 0;
}

bool exists(const std::string &path)
{
    struct stat st;
    return statOf(path, st);
}

bool isFolder(const std::string &path)
{
    struct stat st;
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

// Examples: ("", "x") gives "x", ("/", "x") gives "/x", ("a", "x") gives "a/x".
std::string join(const std::string &prefix, const std::string &part)
{
    if (prefix.empty())
        return part;
    if (prefix.back() == '/')
        return prefix + part;
    return prefix + "/" + part;
}

// Empty parts from doubled, leading or trailing slashes are dropped: "/a//b/" gives {"a", "b"}.
std::vector<std::string> splitParts(const std::string &path)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t to = path.find('/', from);
        if (to == std::string::npos)
            to = path.size();
        if (to > from)
            parts.push_back(path.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

// Entries of `folder` that spell `name` in another letter case, sorted so that
// the choice among several does not depend on the order of the directory.
std::vector<std::string> otherSpellings(const std::string &folder, const std::string &name)
{
    std::vector<std::string> found;
    // An empty folder stands for the current directory.
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                             ::closedir);
    if (!dir)
        return found;
    const String wanted = FromUtf8(name);
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string_view entryName(entry->d_name);
        // The exact name is skipped, since resolveFrom has already tried it.
        if (entryName == "." || entryName == ".." || entryName == name)
            continue;
        if (EqualsNoCase(FromUtf8(entryName), wanted))
            found.emplace_back(entryName);
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct Resolution {
    std::string path;
    std::size_t matched = 0; // leading parts found on disk
    bool complete = false;
};

// Resolves parts[i..] below `prefix` (which exists). The exact spelling of a part
// is taken whenever it exists; only a missing part costs a directory scan, and
// then every other spelling is tried in turn until the rest of the path is found.
Resolution resolveFrom(const std::string &prefix, const std::vector<std::string> &parts, std::size_t i)
{
    // Every part was found, so the path is complete.
    if (i == parts.size())
        return {prefix, i, true};
    const std::string &part = parts[i];
    const std::string exact = join(prefix, part);
    // A stat of the exact spelling is tried first and spares a directory scan.
    if (exists(exact))
        return resolveFrom(exact, parts, i + 1);

    // Without a match, the result is the rest of the path as given, recording how many parts were
    // found.
    Resolution best;
    best.matched = i;
    best.path = exact;
    for (std::size_t k = i + 1; k < parts.size(); ++k)
        best.path = join(best.path, parts[k]);
    // "." and ".." have no other spellings, so no scan.
    if (part == "." || part == "..")
        return best;
    // Each spelling is followed down the rest of the path; the first complete one wins, otherwise
    // the one found deepest. Example: "Data/Settings.txt" on a disk holding "data/settings.txt"
    // finds "data", then "settings.txt".
    for (const std::string &spelling : otherSpellings(prefix, part)) {
        Resolution r = resolveFrom(join(prefix, spelling), parts, i + 1);
        if (r.complete)
            return r;
        if (r.matched > best.matched)
            best = std::move(r);
    }
    return best;
}

std::string resolve(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    // Paths that already exist, and the empty path, come back unchanged.
    if (path.empty() || exists(path))
        return path;
    // splitParts drops the trailing slash, so it is put back; "/" alone is left as it is.
    const bool trailingSlash = path.size() > 1 && path.back() == '/';
    // An absolute path resolves from "/"; a relative one from "", which join adds nothing to.
    const std::string root = path.front() == '/' ? "/" : "";
    std::string resolved = resolveFrom(root, splitParts(path), 0).path;
    if (trailingSlash && !resolved.empty() && resolved.back() != '/')
        resolved += '/';
    return resolved;
}

String errorText(int error)
{
    return FromUtf8(std::strerror(error));
}

[[noreturn]] void fail(const char *what, const String &url, int error)
{
    throw PlatformError(what + ToUtf8(u" \"" + url + u"\": " + errorText(error)));
}

// Whole file; errno tells why when it fails.
bool readAll(const std::string &path, std::vector<std::uint8_t> &out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // A directory opens for reading but is no file, so it fails as EISDIR.
    const int statError = ::fstat(fd, &st) != 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : 0);
    if (statError) {
        ::close(fd);
        errno = statError;
        return false;
    }
    out.clear();
    // Only a regular file's size is worth reserving for.
    if (S_ISREG(st.st_mode))
        out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A read cut short by a signal is retried.
            if (errno == EINTR)
                continue;
            // errno is saved before close, which may overwrite it.
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

// Whole file from memory or disk; errno tells why when it fails.
bool readFile(const String &url, std::vector<std::uint8_t> &out)
{
    std::string key;
    if (const MemoryFolder *files = inMemory(url, key)) {
        const auto found = files->find(key);
        if (found == files->end()) {
            // A missing key reports EISDIR when files lie below it and ENOENT otherwise, as a disk
            // read would.
            errno = isMemoryFolder(*files, key) ? EISDIR : ENOENT;
            return false;
        }
        out.assign(found->second.begin(), found->second.end());
        return true;
    }
    return readAll(platform::nativePath(url), out);
}

String decodeUtf16(const std::uint8_t *bytes, std::size_t size, bool bigEndian)
{
    // Each byte pair becomes one UTF-16 code unit; little-endian 0x41 0x00 gives u'A'.
    String out(size / 2, u'\0'); // an odd trailing byte is no character and is dropped
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t first = bytes[2 * i];
        const std::uint8_t second = bytes[2 * i + 1];
        out[i] = bigEndian ? static_cast<char16_t>(first << 8 | second)
                           : static_cast<char16_t>(second << 8 | first);
    }
    return out;
}

String decodeText(const std::vector<std::uint8_t> &bytes)
{
    const std::size_t n = bytes.size();
    const std::uint8_t *b = bytes.data();
    // An EF BB BF mark means UTF-8, FF FE little-endian UTF-16, FE FF big-endian UTF-16; without a
    // mark each byte is one Latin-1 character.
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return FromUtf8(std::string_view(reinterpret_cast<const char *>(b) + 3, n - 3));
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return decodeUtf16(b + 2, n - 2, false);
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return decodeUtf16(b + 2, n - 2, true);
    return FromLatin1(std::string_view(reinterpret_cast<const char *>(b), n));
}

std::string encodeText(const String &text)
{
    // Text within Latin-1 is written one byte per character; anything wider goes out as UTF-16
    // little-endian behind FF FE, which decodeText reads back. Example: 0xE9 gives one byte,
    // 0x20AC gives FF FE AC 20.
    const bool narrow = std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 255; });
    std::string out;
    if (narrow) {
        out.reserve(text.size());
        for (char16_t c : text)
            out.push_back(static_cast<char>(c));
        return out;
    }
    out.reserve(2 + 2 * text.size());
    out += "\xFF\xFE";
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

bool writeAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the rest is written in further calls.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Opens a new temporary file beside `target` with the given permissions.
int createTemporary(const std::string &target, mode_t mode, std::string &name)
{
    const std::size_t slash = target.rfind('/');
    // The folder keeps its trailing slash, so the name becomes "dir/.base.tmpN"; the base is cut
    // to 200 characters to keep the name short.
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1);
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // The suffix mixes the clock, the process id and a counter. O_EXCL makes a taken name fail
        // with EEXIST and be retried; any other error returns at once, and after 100 tries the
        // result is -1.
        const unsigned suffix = static_cast<unsigned>(ticks) ^ (static_cast<unsigned>(::getpid()) << 16)
                                ^ (++counter * 2654435761u);
        name = folder + "." + base.substr(0, 200) + ".tmp" + std::to_string(suffix % 1000000);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    // Examples: "name" gives ".", "/name" gives "/", "a/b" gives "a".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: makes the rename itself survive a power cut
        ::close(fd);
    }
}

// Writes to a temporary file in the same folder, flushes it to disk and renames
// it over the target, so a failure at any point leaves the old file whole.
void writeSafely(const String &url, const std::string &bytes)
{
    std::string key;
    if (MemoryFolder *files = inMemory(url, key)) {
        // The mount itself and any key with files below it are folders, not files.
        if (key.empty() || isMemoryFolder(*files, key))
            fail("Can't write file", url, EISDIR);
        (*files)[key] = bytes;
        return;
    }
    std::string target = platform::nativePath(url);
    struct stat st;
    // Write through a symbolic link rather than replacing the link itself.
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // When realpath fails the link itself stays the target.
        if (char *real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    // An existing file keeps its permission bits; a new one gets 0666 less the umask.
    mode_t mode = 0666; // narrowed by the umask for a new file
    const bool existed = statOf(target, st);
    if (existed) {
        if (S_ISDIR(st.st_mode))
            fail("Can't write file", url, EISDIR);
        mode = st.st_mode & 07777;
    }

    std::string temporary;
    const int fd = createTemporary(target, mode, temporary);
    if (fd < 0)
        fail("Can't write file", url, errno);
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail("Can't write file", url, error);
    };
    // open's mode was narrowed by the umask, so the old bits are set again; EPERM is passed over
    // and the write goes on with the narrower mode.
    if (existed && ::fchmod(fd, mode) != 0 && errno != EPERM)
        abandon(errno);
    if (!writeAll(fd, bytes))
        abandon(errno);
    if (::fsync(fd) != 0)
        abandon(errno);
    // close can report a write error held back until then, so it is checked like the others.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("Can't write file", url, error);
    }
    // The temporary file sits beside the target, so rename replaces the target in one step.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("Can't write file", url, error);
    }
    syncFolderOf(target);
}

// "a/./b/../c" -> "a/c"; keeps a leading "/".
std::string normalise(const std::string &path)
{
    // Lexical only: ".." above the root is dropped ("/../a" gives "/a"), links are not followed,
    // and the result is always absolute.
    std::vector<std::string> kept;
    for (const std::string &part : splitParts(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string out;
    for (const std::string &part : kept)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::size_t lastSeparator(const String &path)
{
    return path.find_last_of(u"/\\");
}

String folderOf(const String &path)
{
    const std::size_t slash = lastSeparator(path);
    if (slash == String::npos)
        return String();
    // "/x" gives "/", "x" gives "", "a/b" gives "a"; a backslash also separates.
    if (slash == 0)
        return path.substr(0, 1);
    return path.substr(0, slash);
}

} // namespace

namespace platform {

std::string nativePath(const String &path)
{
    std::string key;
    // Memory paths skip the letter-case search; only backslashes become slashes.
    if (inMemory(path, key)) {
        std::string native = ToUtf8(path);
        std::replace(native.begin(), native.end(), '\\', '/');
        return native;
    }
    return resolve(ToUtf8(path));
}

} // namespace platform

String ResolvePath(const String &path)
{
    return FromUtf8(platform::nativePath(path));
}

int PathKind(const String &path)
{
    std::string key;
    // 1 for a file, 2 for a folder, 0 for nothing, in memory as on disk.
    if (const MemoryFolder *files = inMemory(path, key))
        return files->count(key) ? 1 : isMemoryFolder(*files, key) ? 2 : 0;
    struct stat st;
    if (path.empty() || !statOf(platform::nativePath(path), st))
        return 0;
    return S_ISDIR(st.st_mode) ? 2 : 1;
}

bool CreateDir(const String &path, bool recurse)
{
    std::string key;
    // Nothing is stored: the call succeeds unless a file already has that key, and the folder
    // exists once a file is written below it.
    if (const MemoryFolder *files = inMemory(path, key))
        return !files->count(key); // folders in memory exist while they hold a file
    std::string native = platform::nativePath(path);
    // Trailing slashes are trimmed, "/" alone kept.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return false;
    if (isFolder(native))
        return true;
    if (recurse) {
        // Each ancestor is made in turn: "/a/b/c" makes "/a", then "/a/b". mkdir errors are passed
        // over; the final folder check decides the result.
        for (std::size_t slash = native.find('/', 1); slash != std::string::npos;
             slash = native.find('/', slash + 1)) {
            const std::string parent = native.substr(0, slash);
            if (!isFolder(parent))
                ::mkdir(parent.c_str(), 0777);
        }
    }
    ::mkdir(native.c_str(), 0777);
    return isFolder(native);
}

bool DeleteFile(const String &path)
{
    std::string key;
    if (MemoryFolder *files = inMemory(path, key))
        return files->erase(key) > 0;
    return !path.empty() && ::unlink(platform::nativePath(path).c_str()) == 0;
}

bool RenameFile(const String &from, const String &to)
{
    if (from.empty() || to.empty())
        return false;
    std::string fromKey, toKey;
    MemoryFolder *fromFiles = inMemory(from, fromKey);
    MemoryFolder *toFiles = inMemory(to, toKey);
    if (fromFiles || toFiles) {
        // Both ends must be in memory, so a move between memory and disk fails. A folder as target
        // is refused; an existing file at the target is overwritten.
        const auto found = fromFiles && toFiles ? fromFiles->find(fromKey) : MemoryFolder::iterator();
        if (!fromFiles || !toFiles || found == fromFiles->end() || isMemoryFolder(*toFiles, toKey))
            return false;
        // The bytes are moved out before the erase, which invalidates found.
        std::string bytes = std::move(found->second);
        fromFiles->erase(found);
        (*toFiles)[toKey] = std::move(bytes);
        return true;
    }
    return ::rename(platform::nativePath(from).c_str(), platform::nativePath(to).c_str()) == 0;
}

std::vector<String> ListFolder(const String &path)
{
    std::vector<String> names;
    if (path.empty())
        return names;
    std::string key;
    if (const MemoryFolder *files = inMemory(path, key)) {
        // Keys are sorted, so entries below one subfolder are adjacent and its name is listed
        // once. Example: listing "a" over "a/x", "a/y/w", "a/y/z" gives "x", "y".
        const std::string below = key.empty() ? key : key + "/";
        for (auto it = files->lower_bound(below);
             it != files->end() && it->first.compare(0, below.size(), below) == 0; ++it) {
            const std::string rest = it->first.substr(below.size());
            const String name = FromUtf8(rest.substr(0, rest.find('/')));
            if (names.empty() || names.back() != name)
                names.push_back(name);
        }
        return names;
    }
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(platform::nativePath(path).c_str()), ::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(FromUtf8(std::string(name)));
    }
    // The directory's own order varies, so names are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

String RealPath(const String &path)
{
    std::string native = platform::nativePath(path);
    // A relative path is made absolute against the current directory, then normalised without
    // following links.
    if (native.empty() || native.front() != '/')
        native = ToUtf8(CurrentDir()) + "/" + native;
    return FromUtf8(normalise(native));
}

String StripExtension(const String &path)
{
    const std::size_t dot = path.rfind(u'.');
    const std::size_t slash = lastSeparator(path);
    // A dot before the last separator belongs to a folder name: "dir.v/file" stays as it is.
    if (dot == String::npos || (slash != String::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

String FolderOf(const String &path)
{
    return folderOf(path);
}

String CurrentDir()
{
    // getcwd with a null buffer allocates the string, which free releases.
    std::unique_ptr<char, void (*)(void *)> cwd(::getcwd(nullptr, 0), std::free);
    return cwd ? FromUtf8(cwd.get()) : String();
}

bool ChangeDir(const String &path)
{
    return !path.empty() && ::chdir(platform::nativePath(path).c_str()) == 0;
}

String ExecutableFolder()
{
    std::string buffer(256, '\0');
    for (;;) {
        // readlink does not end the text with a null and silently truncates, so a result filling
        // the buffer may be cut and is retried with twice the room.
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return String();
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return folderOf(FromUtf8(buffer));
}

String EnvironmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? FromUtf8(value) : String();
}

String UserDataHome()
{
    // A relative $XDG_DATA_HOME is invalid and ignored, as the convention says.
    const char *xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute value is taken.
    if (xdg && xdg[0] == '/')
        return FromUtf8(xdg);
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return FromUtf8(home) + u"/.local/share";
    // The password database is the last source of the home folder.
    if (const passwd *user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        return FromUtf8(user->pw_dir) + u"/.local/share";
    return String();
}

String LoadText(const String &url)
{
    std::vector<std::uint8_t> bytes;
    if (!readFile(url, bytes))
        fail("Can't open file", url, errno);
    return decodeText(bytes);
}

void SaveText(const String &text, const String &url)
{
    writeSafely(url, encodeText(text));
}

String LoadBytesText(const String &url)
{
    std::vector<std::uint8_t> bytes;
    if (!readFile(url, bytes))
        fail("Can't open file", url, errno);
    // The bytes become Latin-1 characters one for one, with no check for a byte-order mark.
    return FromLatin1(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

bool LoadFileBytes(const String &url, std::vector<std::uint8_t> &out)
{
    return readFile(url, out);
}

void MountMemoryFolder(const String &prefix, MemoryFolder *files)
{
    std::string native = ToUtf8(prefix);
    std::replace(native.begin(), native.end(), '\\', '/');
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    // Trailing slashes are trimmed to match inMemory's prefix test. The table is held by pointer,
    // not copied, and a null table leaves everything on disk.
    memoryMount() = {native, files};
}

