#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace vt::repair {

class VolumeRoot;
struct VolumeEntry;

// The bytes of one file, handed out in pieces where a reader asks for them.
class ByteRanges {
public:
    virtual ~ByteRanges() = default;
    virtual qint64 size() const = 0;
    // At most `count` bytes from `offset` on; fewer at the file's end.
    virtual QByteArray read(qint64 offset, qint64 count) = 0;
};

// Bytes already in memory.
class BytesInMemory final : public ByteRanges {
public:
    explicit BytesInMemory(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    qint64 size() const override { return m_bytes.size(); }
    QByteArray read(qint64 offset, qint64 count) override;

private:
    QByteArray m_bytes;
};

// What reading a program's icon may cost at most, whatever the file claims: the bytes read in all
// and the pieces they are read in. A 256-pixel icon of 32 bits is some 270 KB.
inline constexpr qint64 kIconReadBudget = qint64(1) << 20;
inline constexpr int kIconReadPieces = 48;
// The largest icon picture looked at, in pixels a side (the icon format's own limit).
inline constexpr int kLargestIconSide = 256;

// The icon a Windows program (a PE file) shows in Explorer's icon views: the first icon group of
// its resources (RT_GROUP_ICON), and of that group the picture nearest 32 pixels a side with the
// most colours (RT_ICON), decoded from its DIB (1, 4, 8, 24 or 32 bits, with its AND mask) or PNG
// form into ARGB pixels. Every offset and size is checked against the file and the resource
// section, the resource tree is walked only the three levels it has, and no more than the budget
// above is read. Nothing (and `problem` says why, in English for the record) when the file is no
// PE program, carries no icon, or its headers, resource tables or picture are damaged.
std::optional<QImage> programIcon(ByteRanges& file, QString* problem = nullptr);

// The icon of a file of the drive; nothing when it has none or cannot be read.
std::optional<QImage> programIconOf(VolumeRoot& root, const VolumeEntry& entry);

} // namespace vt::repair
