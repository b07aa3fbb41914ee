// A file the update replaces keeps what it carried beyond its bytes: its
// set-id bits (its owner unchanged), access list, user attributes and file
// capability, as `cp --preserve` would keep them.
#include "tests/updater/ArchiveFixtures.h"
#include "tests/updater/PythonArchives.h"
#include "tests/updater/UpdateFixture.h"
#include "updater/ZipExtract.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace UpdateFixture;

// Reads one extended attribute of the path itself, without following a symbolic link. A missing
// attribute, a failed read and a value over 4096 bytes each come back as an empty string, so
// callers must rule out empty before they trust that two results are equal.
std::string Xattr(const std::string& path, const char* name)
{
    char value[4096];
    const ssize_t n = ::lgetxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string() : std::string(value, std::size_t(n));
}

struct TCarried {
    mode_t Mode = 0;
    std::string Acl, User, Capability;
    bool operator==(const TCarried&) const = default;
};

TCarried CarriedBy(const std::string& path)
{
    // Zeroed first, so a failed lstat leaves Mode at 0 rather than at stack garbage.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return {st.st_mode, Xattr(path, "system.posix_acl_access"), Xattr(path, "user.origin"),
            Xattr(path, "security.capability")};
}

TEST(KeptAttributes, AReplacedFileKeepsItsSpecialBitsAccessListAttributesAndCapability)
{
    if (!HavePython())
        GTEST_SKIP() << "python3 is needed to write the archives";
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set a file capability";
    if (std::system("command -v setfacl >/dev/null && command -v setcap >/dev/null") != 0)
        GTEST_SKIP() << "setfacl or setcap missing (packages acl, libcap2-bin)";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString install = tmp.filePath(QStringLiteral("install"));
    const QStringList archives = WriteArchives(tmp.path());
    ResetInstallation(install);
    const std::string app = QFile::encodeName(install + "/app.bin").toStdString();
    ASSERT_EQ(::chmod(app.c_str(), 04750), 0);
    // The length 6 stores "vendor" without its terminating NUL, which is what the comparison after
    // the update expects.
    if (std::system(("setfacl -m u:65534:rx '" + app + "'").c_str()) != 0 ||
        ::setxattr(app.c_str(), "user.origin", "vendor", 6, 0) != 0)
        GTEST_SKIP() << "this file system keeps no access lists or user attributes";
    ASSERT_EQ(std::system(("setcap cap_net_bind_service+ep '" + app + "'").c_str()), 0);
    // With an access list present, the group digit sets the list's mask: 5 is r-x, so the entry
    // for user 65534 keeps its rights.
    ASSERT_EQ(::chmod(app.c_str(), 04750), 0);  // setcap's own chmod is not the point
    const TCarried before = CarriedBy(app);
    // Two empty strings would compare equal after the update and prove nothing.
    ASSERT_FALSE(before.Acl.empty());
    ASSERT_FALSE(before.Capability.empty());

    const TInstallResult result = InstallArchives(archives, install, [](TProgressKind, qint64) {}, {});
    ASSERT_TRUE(result.Installed);
    QFile file(QFile::decodeName(app.c_str()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An update that left app.bin alone would keep its attributes too, so the new bytes are
    // checked first.
    EXPECT_EQ(file.readAll(), NewFiles(1).value("app.bin"));
    const TCarried after = CarriedBy(app);
    // Mode includes the file type: a regular file with 04750 prints as 104750.
    EXPECT_EQ(after.Mode, before.Mode) << std::oct << after.Mode;
    EXPECT_EQ(after.Acl, before.Acl);
    EXPECT_EQ(after.User, "vendor");
    EXPECT_EQ(after.Capability, before.Capability);
}

}  // namespace
