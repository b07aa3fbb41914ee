// Extended attributes through the Linux xattr calls; elsewhere a file has
// none that this program knows how to carry over.
#include "platform/FileAttributes.h"

#include <cerrno>

#ifdef __linux__
#include <sys/xattr.h>
#endif

#ifdef __linux__

namespace {

constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kCapability[] = "security.capability";

bool Unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// The attributes through `list` and `get` (by descriptor or by name).
template <typename TList, typename TGet> TExtendedAttributes ReadAttributes(const TList& list, const TGet& get)
{
    TExtendedAttributes attributes;
    QByteArray names;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = list(nullptr, 0);
        if (size <= 0)
            return attributes;
        names.resize(size);
        const ssize_t got = list(names.data(), std::size_t(names.size()));
        if (got >= 0) {
            names.resize(got);
            break;
        }
        if (errno != ERANGE)
            return attributes;
        names.clear();
    }
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        // The security label is the policy's to give; the others are the
        // file's own.
        if (name.startsWith("security.") && name != kCapability)
            continue;
        const ssize_t size = get(name.constData(), nullptr, 0);
        if (size < 0)
            continue;
        QByteArray value(size, '\0');
        const ssize_t got = get(name.constData(), value.data(), std::size_t(value.size()));
        if (got < 0)
            continue;
        value.resize(got);
        attributes.push_back({name, value});
    }
    return attributes;
}

}  // namespace

TExtendedAttributes ExtendedAttributesOf(int fd)
{
    return ReadAttributes(
        [fd](char* list, std::size_t size) { return ::flistxattr(fd, list, size); },
        [fd](const char* name, void* value, std::size_t size) { return ::fgetxattr(fd, name, value, size); });
}

TExtendedAttributes ExtendedAttributesAt(const QByteArray& path)
{
    const char* at = path.constData();
    return ReadAttributes(
        [at](char* list, std::size_t size) { return ::llistxattr(at, list, size); },
        [at](const char* name, void* value, std::size_t size) { return ::lgetxattr(at, name, value, size); });
}

int CopyAccessAttributes(int fd, const TExtendedAttributes& attributes)
{
    for (const TExtendedAttribute& a : attributes) {
        if (a.Name == kCapability)
            continue;
        if (::fsetxattr(fd, a.Name.constData(), a.Value.constData(), std::size_t(a.Value.size()), 0) == 0)
            continue;
        const int error = errno;
        // The access list decides who may read the file: without it the
        // group bits would stand for everyone the list names.
        if (a.Name == kAccessList || a.Name.startsWith("user.")) {
            if (!Unsupported(error))
                return error;
        }
        // Trusted and other system attributes: what the process may set.
    }
    return 0;
}

void CopyFileCapability(int fd, const TExtendedAttributes& attributes)
{
    for (const TExtendedAttribute& a : attributes) {
        if (a.Name == kCapability)
            (void)::fsetxattr(fd, a.Name.constData(), a.Value.constData(), std::size_t(a.Value.size()), 0);
    }
}

#else

TExtendedAttributes ExtendedAttributesOf(int)
{
    return {};
}

TExtendedAttributes ExtendedAttributesAt(const QByteArray&)
{
    return {};
}

int CopyAccessAttributes(int, const TExtendedAttributes&)
{
    return 0;
}

void CopyFileCapability(int, const TExtendedAttributes&) {}

#endif

unsigned ReplacementMode(unsigned oldMode, bool sameOwner)
{
    return sameOwner ? (oldMode & 07777) : (oldMode & 0777);
}
