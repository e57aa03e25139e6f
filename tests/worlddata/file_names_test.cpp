// Every file name the program asks the data set for: the names written in its code (pictures, films, sounds,
// scenes, catalogues), found in the data folder the way the game finds them, or on the short list of names
// whose absence the game handles.
#include "world_files.h"

#include "core/globals.h"
#include "core/paths.h"
#include "screenkit/pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace {

// The folders of the program's code (the tests, tools and benchmarks ask for nothing at run time).
const QStringList CODE_FOLDERS = {"core",   "simulation", "screens", "screenkit", "worldmap", "events",
                                  "harbour", "broker",    "office",  "stock",     "savegame", "newgame",
                                  "online",  "network",   "simulators", "platform"};
// The top folders of the data set a name in the code starts with.
const QRegularExpression DATA_NAME(QStringLiteral("^\\\\?(images|anim2021|egi|fame|harbors|ships|language|sounds)\\\\"),
                                   QRegularExpression::CaseInsensitiveOption);
const QRegularExpression LITERAL(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)"(\s*\)?\s*\+)?)re"));
const QRegularExpression EXTENSION(QStringLiteral("\\.[A-Za-z0-9]{3}$"));

// Names the code asks for that the data set does not hold, because the game goes on without them as it
// should: each with what the game does instead.
const std::map<QString, const char*> HANDLED_ABSENT = {
    {"images\\fame.jpg", "asked for only when images\\hires\\fame.png does not load"},
    {"harbors\\shapes\\atown", "the second layout of a harbour, tried after harbors\\shapes\\town<n>.ply"},
    {"harbors\\sim2d\\tships\\", "no top view of its own: the 2D simulator draws the picture of the ship's kind"},
};
// Names written relative to a folder the code puts in front at run time.
const std::map<QString, QString> BELOW = {
    {"ships\\ferry1", "harbors\\sim2d\\"}, // a sprite sheet of the 2D simulator
};

// Helpers that put a folder and an extension around a plain name written at their call.
struct name_helper {
    const char* call;
    const char* folder;
    const char* extension;
};
const name_helper HELPERS[] = {
    {"sim_sound_path", "harbors\\sim2d\\sound\\", ".wav"}, // the 2D simulator's sounds
};

struct asked_name {
    QString name;  // as the game's text writes it, "\" between folders
    QString where; // file:line of the code
    bool stem = false; // more is appended at run time (a number, a state, an extension)
};

std::vector<asked_name> names_in_code() {
    std::vector<asked_name> found;
    for (const QString& folder : CODE_FOLDERS) {
        QDirIterator it(QStringLiteral(TWK_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            const QString where_file = QDir(QStringLiteral(TWK_SOURCE_DIR)).relativeFilePath(path);
            for (const name_helper& h : HELPERS) {
                const QRegularExpression call(QString::fromLatin1(h.call) +
                                              QStringLiteral(R"re(\(QStringLiteral\("([^"\\]+)"\)\))re"));
                auto c = call.globalMatch(text);
                while (c.hasNext()) {
                    const QRegularExpressionMatch hit = c.next();
                    found.push_back({QString::fromLatin1(h.folder) + hit.captured(1) + QString::fromLatin1(h.extension),
                                     where_file + QLatin1Char(':') +
                                         QString::number(text.left(hit.capturedStart()).count(QLatin1Char('\n')) + 1),
                                     false});
                }
            }
            auto m = LITERAL.globalMatch(text);
            while (m.hasNext()) {
                const QRegularExpressionMatch hit = m.next();
                QString name = hit.captured(1);
                name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
                if (!DATA_NAME.match(name).hasMatch())
                    continue;
                if (name.startsWith(QLatin1Char('\\')))
                    name.remove(0, 1);
                const QString before = text.left(hit.capturedStart());
                if (before.mid(before.lastIndexOf(QLatin1Char('\n')) + 1).contains(QLatin1String("//")))
                    continue; // an example in a comment
                if (const auto below = BELOW.find(name); below != BELOW.end())
                    name = below->second + name;
                const int line = int(before.count(QLatin1Char('\n'))) + 1;
                const bool stem = !hit.captured(2).isEmpty() || name.endsWith(QLatin1Char('\\')) ||
                                  name.endsWith(QLatin1Char('-')) || name.endsWith(QLatin1Char('_'));
                found.push_back({name, QDir(QStringLiteral(TWK_SOURCE_DIR)).relativeFilePath(path) +
                                           QLatin1Char(':') + QString::number(line),
                                 stem});
            }
        }
    }
    return found;
}

// Whether some file or folder of the data set begins with the stem, letter case ignored as the game's
// lookup ignores it.
bool stem_present(const QString& stem) {
    const QString path = game_path(g_app_path + stem);
    const QFileInfo info(path);
    const QDir dir = stem.endsWith(QLatin1Char('\\')) ? QDir(path) : info.dir();
    if (!dir.exists())
        return false;
    if (stem.endsWith(QLatin1Char('\\')))
        return !dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.startsWith(info.fileName(), Qt::CaseInsensitive))
            return true;
    return false;
}

// Whether the data set answers the name the way the game asks for it: a picture name without extension
// or with the Windows ".bmp" through the picture search (".png", then ".jpg"), every other name as it stands.
bool present(const asked_name& n) {
    if (n.stem)
        return stem_present(n.name);
    if (!EXTENSION.match(n.name).hasMatch() || n.name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return QFileInfo(find_picture_file(g_app_path + n.name)).isFile();
    return QFileInfo(game_path(g_app_path + n.name)).isFile();
}

class file_names : public ::testing::Test {
protected:
    void SetUp() override {
        init_game_globals();
        set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    }
    void TearDown() override {
        init_game_globals();
        set_data_folder({});
    }
};

} // namespace

TEST_F(file_names, every_name_in_the_code_is_in_the_data_set_or_its_absence_is_handled) {
    const std::vector<asked_name> names = names_in_code();
    // The scan must see the program's names at all: pictures, films, sounds, scenes, catalogues.
    ASSERT_GT(names.size(), 100u);
    for (const char* kind : {".avi", ".wav", ".ply", ".xml", ".flc"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [kind](const asked_name& n) { return n.name.endsWith(QLatin1String(kind)); }))
            << kind;
    int checked = 0;
    for (const asked_name& n : names) {
        if (present(n)) {
            ++checked;
            continue;
        }
        const auto handled = HANDLED_ABSENT.find(n.name);
        EXPECT_NE(handled, HANDLED_ABSENT.end())
            << n.where.toStdString() << " asks for " << n.name.toStdString() << (n.stem ? "..." : "")
            << ", which the data set does not hold";
    }
    EXPECT_GT(checked, 100);
    // The list of handled absences holds no name the data set has meanwhile, nor one the code no longer asks for.
    for (const auto& [name, reason] : HANDLED_ABSENT) {
        EXPECT_FALSE(QFileInfo(game_path(g_app_path + name)).exists()) << name.toStdString() << ": " << reason;
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&, name = name](const asked_name& n) { return n.name == name; }))
            << name.toStdString();
    }
}

TEST_F(file_names, every_goods_kind_has_its_picture) {
    const std::vector<QString> goods = world_files::records("harbors/good/good0.xml", "good");
    ASSERT_GE(goods.size(), 22u);
    for (const QString& g : goods) {
        const QString picture = world_files::field(g, "bildname").trimmed();
        ASSERT_FALSE(picture.isEmpty()) << world_files::field(g, "warenname").toStdString();
        EXPECT_TRUE(QFileInfo(game_path(g_app_path + "harbors\\good\\" + picture + ".png")).isFile())
            << picture.toStdString();
    }
}
