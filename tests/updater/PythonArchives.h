#pragma once

#include <QString>

// Python scripts that write archives the way other programs do.
namespace PythonArchives {

// argv: source folder, archive. Every folder gets its own entry; files
// alternate between Deflate and stored.
inline const QString Mixed = QStringLiteral(R"(
import os, sys, zipfile
src, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, 'w') as z:
    n = 0
    for root, dirs, files in os.walk(src):
        dirs.sort()
        rel = os.path.relpath(root, src)
        if rel != '.':
            z.write(root, rel + '/')
        for name in sorted(files):
            path = os.path.join(root, name)
            method = zipfile.ZIP_DEFLATED if n % 2 == 0 else zipfile.ZIP_STORED
            z.write(path, os.path.relpath(path, src), compress_type=method)
            n += 1
)");

// argv: source folder, archive. A complete ZIP64 archive (64-bit sizes and
// offsets in every header, ZIP64 end records), as large-archive writers
// produce, for files of any size.
inline const QString Zip64 = QStringLiteral(R"(
import os, sys, struct, zlib
src, out = sys.argv[1], sys.argv[2]
entries = []
with open(out, 'wb') as f:
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            arc = os.path.relpath(path, src).replace(os.sep, '/').encode()
            data = open(path, 'rb').read()
            c = zlib.compressobj(9, zlib.DEFLATED, -15)
            comp = c.compress(data) + c.flush()
            crc = zlib.crc32(data)
            mode = os.stat(path).st_mode & 0xFFFF
            offset = f.tell()
            extra = struct.pack('<HHQQ', 1, 16, len(data), len(comp))
            f.write(struct.pack('<IHHHHHIIIHH', 0x04034b50, 45, 0x800, 8, 0, 0x21, crc,
                                0xFFFFFFFF, 0xFFFFFFFF, len(arc), len(extra)))
            f.write(arc + extra + comp)
            entries.append((arc, crc, len(data), len(comp), offset, mode))
    cd = f.tell()
    for arc, crc, size, csize, offset, mode in entries:
        extra = struct.pack('<HHQQQ', 1, 24, size, csize, offset)
        f.write(struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, (3 << 8) | 45, 45, 0x800, 8, 0,
                            0x21, crc, 0xFFFFFFFF, 0xFFFFFFFF, len(arc), len(extra), 0, 0, 0,
                            mode << 16, 0xFFFFFFFF))
        f.write(arc + extra)
    cdsize = f.tell() - cd
    end64 = f.tell()
    n = len(entries)
    f.write(struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, (3 << 8) | 45, 45, 0, 0, n, n, cdsize, cd))
    f.write(struct.pack('<IIQI', 0x07064b50, 0, end64, 1))
    f.write(struct.pack('<IHHHHIIH', 0x06054b50, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                        0xFFFFFFFF, 0xFFFFFFFF, 0))
)");

// argv: archive, an absolute path. Entries that try to leave the folder
// they are extracted into, a symbolic link, and two harmless files.
inline const QString Hostile = QStringLiteral(R"(
import sys, zipfile
out, absolute = sys.argv[1], sys.argv[2]
def add(z, name, data, attr=None):
    info = zipfile.ZipInfo(name)
    info.compress_type = zipfile.ZIP_DEFLATED
    if attr is not None:
        info.create_system = 3
        info.external_attr = attr << 16
    z.writestr(info, data)
with zipfile.ZipFile(out, 'w') as z:
    add(z, 'ok.txt', b'fine')
    add(z, '../escape.txt', b'bad')
    add(z, 'sub/../../escape2.txt', b'bad')
    add(z, absolute, b'bad')
    add(z, 'C:\\escape3.txt', b'bad')
    add(z, '..\\escape4.txt', b'bad')
    add(z, 'link', b'../outside', 0o120777)
    add(z, 'link/pwned.txt', b'bad?')
    add(z, 'nested/./also-ok.txt', b'fine too')
)");

// argv: archive, entry name. Flips bytes in the middle of that entry's
// compressed data, so it fails its checksum or its inflation.
inline const QString Damage = QStringLiteral(R"(
import sys, zipfile, struct
out, name = sys.argv[1], sys.argv[2]
info = zipfile.ZipFile(out).getinfo(name)
data = bytearray(open(out, 'rb').read())
o = info.header_offset
nlen, xlen = struct.unpack('<HH', data[o + 26:o + 30])
start = o + 30 + nlen + xlen + info.compress_size // 2
for i in range(start, start + 16):
    data[i] ^= 0x5A
open(out, 'wb').write(data)
)");

}  // namespace PythonArchives
