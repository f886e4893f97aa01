/*
 * Runs the private-race entry cycle without any window: open a registration, read a chosen file
 * into the current slot, register it, and repeat until the sixth entry completes the field.
 * GameState carries the entry count, accepted flag, distance and last directory from call to call,
 * while RaceField receives the runners. Stable supplies real files in a temporary directory. The
 * second test checks that a failed read leaves the runner and the count alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "privaterace/privateRace.h"

namespace pekorina {
namespace {

namespace fs = std::filesystem;

// Registration files written by the game's own writer into a fresh directory.
class Stable {
  public:
    Stable() {
        // mkdtemp replaces the trailing X characters in place, so it needs a writable string, and
        // path_ can be set only after the call.
        std::string tmpl = (fs::temp_directory_path() / "pekorina-prv-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~Stable() {
        // With an error_code remove_all reports failure without throwing, which inside a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string dir() const { return path_.string() + "/"; }

    void add(const std::string& name, double topSpeed, double stamina, double acceleration,
             double spurt) const {
        GameState g;
        g.appDir = dir();
        g.mouseName = name;
        g.races = 48;
        g.wins = 20;
        g.topSpeed = topSpeed;
        g.stamina = stamina;
        g.acceleration = acceleration;
        g.spurt = spurt;
        g.pedigreeCode = "001" + std::string(42, '0');
        // A failed ASSERT returns from add only; the calling test carries on and then fails at its
        // first read.
        ASSERT_TRUE(writeRegistrationFile(g).ok()) << name;
    }
    void put(const std::string& file, const std::string& bytes) const {
        std::ofstream(path_ / file, std::ios::binary) << bytes;
    }

  private:
    fs::path path_;
};

TEST(PrivateRace, SixEntriesFillTheSlotsInOrderAndOnlyTheSixthCompletesTheField) {
    Stable stable;
    stable.add("アカチュウ", 12.3, 20.5, 1.2, 3.4);
    stable.add("アオチュウ", 11.0, 22.0, 1.5, 2.0);

    GameState g;
    g.appDir = "/app/";
    // Left over from an earlier private race; the reset before this one cleared the flag.
    g.registrationDir = "/earlier/race/";
    g.useRegistrationDir = 0;
    g.courseVariant = 0;
    beginPrivateRace(g);
    EXPECT_EQ(g.musicTrack, Track::Gaisen);
    RaceField f;

    struct Entry {
        const char* file;
        int distance;
        const char* name;
        double topSpeed;
    };
    // The same mouse may run in several slots; the last choice of distance is the one raced.
    const Entry entries[] = {
        {"アカチュウ.prv", 1, "アカチュウ", 12.3}, {"アオチュウ.prv", 0, "アオチュウ", 11.0},
        {"アカチュウ.prv", 2, "アカチュウ", 12.3}, {"アカチュウ.prv", 2, "アカチュウ", 12.3},
        {"アオチュウ.prv", 1, "アオチュウ", 11.0}, {"アオチュウ.prv", 0, "アオチュウ", 11.0},
    };
    // The first window offers distance 1, and each later one offers what was registered just
    // before it.
    int previousDistance = 1;
    for (int i = 0; i < kPrivateEntries; ++i) {
        SCOPED_TRACE(i);
        const RegistrationView view = openRegistration(g);
        EXPECT_EQ(g.entryAccepted, 0);
        EXPECT_EQ(view.caption, " " + std::to_string(i + 1) + "匹目登録中");
        EXPECT_EQ(view.distance, previousDistance);
        // The flag is still 0 on the first pass, so the stale directory must not show; afterwards
        // the directory of the last file read does.
        EXPECT_EQ(view.directory, i == 0 ? "/app/" : stable.dir());

        RegisteredMouse m;
        // The directory on show may come without its separator.
        const std::string shown = stable.dir().substr(0, stable.dir().size() - 1);
        ASSERT_TRUE(readEntryFile(g, f, shown, entries[i].file, m));
        EXPECT_EQ(g.registrationDir, stable.dir());
        EXPECT_EQ(m.sireName, "ハイチュー");

        // Reading comes before registering because the file goes into slot entryCount, and
        // registering moves that count on.
        const bool complete = registerEntry(g, entries[i].distance);
        EXPECT_EQ(complete, i == kPrivateEntries - 1);
        EXPECT_EQ(g.entryCount, i + 1);
        EXPECT_EQ(g.entryAccepted, 1);
        EXPECT_EQ(g.useRegistrationDir, 1);
        EXPECT_EQ(g.raceDistance, entries[i].distance);
        EXPECT_EQ(g.courseVariant, complete ? 1 : 0);
        previousDistance = entries[i].distance;
    }
    // Checked after all six entries, so a later entry that overwrote an earlier slot would show up
    // here.
    for (int i = 0; i < kPrivateEntries; ++i) {
        EXPECT_EQ(f.runners[i].name, entries[i].name) << i;
        EXPECT_DOUBLE_EQ(f.runners[i].topSpeed, entries[i].topSpeed) << i;
    }
    EXPECT_DOUBLE_EQ(f.runners[0].stamina, 20.5);
    EXPECT_DOUBLE_EQ(f.runners[0].acceleration, 1.2);
    EXPECT_DOUBLE_EQ(f.runners[0].spurt, 3.4);
}

TEST(PrivateRace, AFileThatCannotBeUsedKeepsTheSlotButIsWhereTheNextWindowOpens) {
    Stable stable;
    stable.put("折れた.prv", "boro/ 1/ 0\r\nv2\r\nAAAA\r\n");
    struct Case {
        const char* what;
        const char* file;
    };
    const Case cases[] = {{"broken", "折れた.prv"}, {"gone", "ない.prv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g;
        // A count of 2 aims the read at slot 2, where the runner set below would reveal even a
        // partial overwrite.
        g.entryCount = 2;
        RaceField f;
        f.runners[2].name = "まえのチュウ";
        f.runners[2].topSpeed = 7;
        RegisteredMouse m;
        EXPECT_FALSE(readEntryFile(g, f, stable.dir(), c.file, m));
        EXPECT_EQ(f.runners[2].name, "まえのチュウ");
        EXPECT_EQ(f.runners[2].topSpeed, 7);
        EXPECT_EQ(g.registrationDir, stable.dir());
        EXPECT_EQ(g.entryCount, 2);
    }
}

}  // namespace
}  // namespace pekorina
