/*
 * A StyleTarget double for the style page tests that reports the file and style numbers given to
 * its constructor. It appends the arguments of each SetSkin to calls in call order, so a test can
 * count and inspect what the page applied.
 */
#pragma once

#include "stylepage/StyleTarget.h"

#include <QObject>

#include <vector>

namespace vt::test {

// inControlCall starts true, but each recorded entry takes the value the page passed.
struct SetSkinCall {
    PicturePtr state1, state2, state3;
    QString cords;
    std::int16_t file = 0;
    std::int16_t selection = 0;
    bool inControlCall = true;
};

// A selected control that answers the page's questions with set numbers and records every SetSkin.
class RecordingTarget final : public QObject, public StyleTarget {
public:
    RecordingTarget(std::int16_t fileNo, std::int16_t styleNo)
        : m_fileNo(fileNo)
        , m_styleNo(styleNo)
    {
    }
    std::int16_t theme_file_no() const override { return m_fileNo; }
    std::int16_t theme_no() const override { return m_styleNo; }
    void SetSkin(const PicturePtr& s1, const PicturePtr& s2, const PicturePtr& s3, const QString& cords,
                 std::int16_t file, std::int16_t selection, bool inControlCall) override
    {
        calls.push_back({s1, s2, s3, cords, file, selection, inControlCall});
    }
    std::vector<SetSkinCall> calls;

private:
    std::int16_t m_fileNo;
    std::int16_t m_styleNo;
};

} // namespace vt::test
