// Opening outside files only when they are regular files of a sane size, without ever waiting at the open;
// the platform readers that use it.
#include "platform/picbuf.h"
#include "platform/regular_file.h"
#include "platform/util.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class regular_file : public ::testing::Test {
protected:
    QString put(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(regular_file, a_regular_file_within_its_limit_is_read_whole) {
    const QString path = put("a.txt", "twelve bytes");
    EXPECT_TRUE(is_regular_file(path, 12));
    EXPECT_EQ(read_regular_file(path, 12), QByteArray("twelve bytes"));
    QFile file;
    ASSERT_TRUE(open_regular_file(file, path, 12));
    EXPECT_EQ(file.readAll(), QByteArray("twelve bytes"));
    // Through a link, as the data folder links its entries.
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(read_regular_file(link, 100), QByteArray("twelve bytes"));
    EXPECT_EQ(read_regular_file(put("empty", {}), 0), QByteArray());
}

// A FIFO would block the open until a writer came, /dev/zero never ends, a folder has no contents: all are
// refused at once, as is a file beyond its reader's limit or one that is not there.
TEST_F(regular_file, fifos_devices_folders_missing_and_oversized_files_are_refused_at_once) {
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link_to_zero = dir.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link_to_zero));
    const QString big = put("big", QByteArray(13, 'x'));
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), link_to_zero, dir.path(), big,
                                dir.filePath(QStringLiteral("missing")), QString()}) {
        EXPECT_FALSE(is_regular_file(path, 12)) << path.toStdString();
        EXPECT_FALSE(read_regular_file(path, 12)) << path.toStdString();
        QFile file;
        EXPECT_FALSE(open_regular_file(file, path, 12)) << path.toStdString();
        EXPECT_FALSE(file.isOpen());
    }
}

TEST_F(regular_file, the_picture_buffer_and_the_file_digest_refuse_a_fifo_at_once) {
    const QString fifo = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    picbuf buffer;
    EXPECT_FALSE(buffer.load(fifo));
    EXPECT_FALSE(buffer.has_picture());
    EXPECT_EQ(digest_file(fifo), QString());
    EXPECT_EQ(digest_file(QStringLiteral("/dev/zero")), QString());
    EXPECT_EQ(digest_file(put("abc", "abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}
