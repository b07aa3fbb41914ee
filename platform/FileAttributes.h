// What a file carries beyond its bytes, mode and owner: access control
// lists, user attributes and a file capability, all kept as extended
// attributes. A file written anew in place of another takes them over, so
// that a save or an update never widens who may read it nor drops what
// another program put on it.
#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

struct TExtendedAttribute {
    QByteArray Name;
    QByteArray Value;
};
using TExtendedAttributes = std::vector<TExtendedAttribute>;

// Those of an open file; empty where the system or file system has none.
TExtendedAttributes ExtendedAttributesOf(int fd);
// Those of the file named `path` itself (a link is not followed): for one
// this process may not open.
TExtendedAttributes ExtendedAttributesAt(const QByteArray& path);

// Gives `fd` the access list and the user's attributes of `attributes`
// (the file capability is left to CopyFileCapability). Give the mode first:
// a mode set after the access list narrows or widens its mask. 0, or the
// errno value of an attribute that could not be set; a file system that
// keeps no such attributes takes none and that is not an error.
int CopyAccessAttributes(int fd, const TExtendedAttributes& attributes);

// The file capability of `attributes`, if any. Last of all: a change of owner
// and any write clear it. Where this process may not set one it is dropped,
// as `cp --preserve` does.
void CopyFileCapability(int fd, const TExtendedAttributes& attributes);

// The mode to give a replacement of a file of `oldMode` (07777): its set-id
// and sticky bits only while the owner and group are still the old file's.
unsigned ReplacementMode(unsigned oldMode, bool sameOwner);
