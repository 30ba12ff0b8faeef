/*
 * Tests FileSliceDevice, a read-only device over one byte range of a file. It checks reading that
 * range, rewinding, seeking within it and refusing to seek past it, and that a slice reaching
 * beyond the file's end fails to open.
 */
#include "firebase/storage_fixture.h"
#include "platform/firebase/file_slice_device.h"

#include <gtest/gtest.h>

namespace {

class FileSliceTest : public StorageTest {
protected:
    void SetUp() override
    {
        // Byte i is i % 251, so a read from the wrong offset yields visibly different bytes within
        // each 251-byte run.
        for (int i = 0; i < 1000; ++i)
            content += char(i % 251);
        writeFile(tempPath(QStringLiteral("file.bin")), content);
    }
    QByteArray content;
};

// A chunk sent again (after a dropped connection) starts over at the slice,
// never at the start of the file.
TEST_F(FileSliceTest, ReadsItsSliceAgainAfterAReset)
{
    // Offset 300 and length 200 expose file bytes 300 through 499.
    FileSliceDevice slice(tempPath(QStringLiteral("file.bin")), 300, 200);
    ASSERT_TRUE(slice.open(QIODevice::ReadOnly));
    EXPECT_EQ(slice.size(), 200);

    EXPECT_EQ(slice.readAll(), content.mid(300, 200));
    EXPECT_TRUE(slice.atEnd());
    ASSERT_TRUE(slice.reset());
    EXPECT_EQ(slice.readAll(), content.mid(300, 200));
    ASSERT_TRUE(slice.seek(150));
    // Seeking to 150 leaves only 50 bytes in the slice, so asking for 100 returns file bytes 450
    // through 499.
    EXPECT_EQ(slice.read(100), content.mid(450, 50));
    // Position 200 is the slice's end. Anything past it is refused.
    EXPECT_FALSE(slice.seek(201));
}

TEST_F(FileSliceTest, ASliceBeyondTheFileDoesNotOpen)
{
    // 900 plus 200 reaches 1100, past the 1000-byte file.
    FileSliceDevice slice(tempPath(QStringLiteral("file.bin")), 900, 200);
    EXPECT_FALSE(slice.open(QIODevice::ReadOnly));
    EXPECT_FALSE(slice.errorString().isEmpty());
}

} // namespace
