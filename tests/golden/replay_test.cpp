// Record and replay: the file reads back what was written, a recorded session (headless or with
// a window's uneven real time) plays back to the same hashes, and the replay every run keeps is
// removed, kept or renamed as the run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/Replay.h"
#include "framework/Debug.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/statics.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

// A folder for one test, emptied on construction and deleted with the object. Its path depends
// only on the random seed and the test name, so two instances alive in the same test would share a
// folder, and the first to be destroyed would delete the other's files.
class ScratchDir {
  public:
    ScratchDir() {
        // random_seed() is 0 unless the tests are shuffled, so the path usually repeats from run
        // to run. A parameterised test has a slash in its name, as in
        // "PlaysBackToTheSameHashes/Headless", which makes this a nested path.
        path_ = fs::temp_directory_path() /
                ("rf-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run left under the same path; the RunRecording test counts the
        // files in its folder, so a stale one would fail it.
        fs::remove_all(path_);
        // The plural call also creates the missing parent of a nested path, where create_directory
        // would fail.
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        // With the error_code overload a failed delete is ignored; an exception leaving the
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

TEST(ReplayFile, WhatIsWrittenReadsBack) {
    ScratchDir dir;
    ReplayFile f;
    f.version = "1.2 beta";
    // The largest unsigned 64-bit value, so a seed that passes through a signed type or a double
    // on its way does not come back equal.
    f.seed = 18446744073709551615ull;
    f.screenWidth = 720;
    f.screenHeight = 1280;
    f.clockTicks = 639173646000000000;
    f.notes = {"made by: a test"};
    // Sets just the key and the type; the value goes into the field that matches the type, filled
    // in for each entry below.
    auto entry = [](std::string key, Prefs::Entry::Type type) {
        Prefs::Entry e;
        e.key = std::move(key);
        e.type = type;
        return e;
    };
    Prefs::Entry i = entry("currentLevel", Prefs::Entry::Type::Int);
    i.intValue = -3;
    // Fields on a line are separated by spaces, so a key that contains spaces has to be written in
    // a form that still reads back as one field.
    Prefs::Entry fl = entry("key with spaces %", Prefs::Entry::Type::Float);
    // 0.1 has no exact binary form, and the check below compares with ==, so the file must carry
    // enough digits to restore the same float.
    fl.floatValue = 0.1f;
    Prefs::Entry s = entry("strSkin", Prefs::Entry::Type::String);
    // The format is read line by line; a line break inside a value must not end the record.
    s.stringValue = "0,1\nline two";
    Prefs::Entry empty = entry("", Prefs::Entry::Type::String);
    f.prefs = {i, fl, s, empty};
    ReplayEvent p;
    p.frame = 3;
    // 671.999939f is the float just below 672. Printed with six significant digits it would become
    // 672 and the position check would fail.
    p.pointer = {true, {270.25f, 671.999939f}, 1};
    ReplayEvent r;
    r.kind = ReplayEvent::Kind::RealTime;
    r.frame = 9;
    r.realSeconds = 0.2512345678901234;
    ReplayEvent c;
    c.kind = ReplayEvent::Kind::Clock;
    // The same frame as the event before it: events may share a frame, and their order in the file
    // is kept.
    c.frame = 9;
    c.clockTicks = 639173646150000000;
    ReplayEvent sc;
    sc.kind = ReplayEvent::Kind::Screen;
    sc.frame = 70;
    sc.width = 1080;
    sc.height = 1920;
    f.events = {p, r, c, sc};
    // One hash with its top bit set and one of a single digit, so neither a signed read nor a
    // fixed width may be assumed.
    f.hashes = {{1, 0x9f3a0c2b11d4e5f6ull}, {2, 1}};
    f.frames = 130;
    ASSERT_TRUE(f.write(dir.path() / "a.replay"));

    std::string error;
    const auto back = ReplayFile::read(dir.path() / "a.replay", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->version, f.version);
    EXPECT_EQ(back->seed, f.seed);
    EXPECT_EQ(back->screenWidth, 720);
    EXPECT_EQ(back->clockTicks, f.clockTicks);
    EXPECT_EQ(back->notes, f.notes);
    // ASSERT rather than EXPECT, because the lines below index into the vector and must not run if
    // it is shorter.
    ASSERT_EQ(back->prefs.size(), 4u);
    EXPECT_EQ(back->prefs[0].intValue, -3);
    EXPECT_EQ(back->prefs[1].key, "key with spaces %");
    EXPECT_EQ(back->prefs[1].floatValue, 0.1f);
    EXPECT_EQ(back->prefs[2].stringValue, "0,1\nline two");
    EXPECT_EQ(back->prefs[3].key, "");
    ASSERT_EQ(back->events.size(), 4u);
    EXPECT_EQ(back->events[0].pointer.position, f.events[0].pointer.position);
    EXPECT_TRUE(back->events[0].pointer.down);
    EXPECT_EQ(back->events[1].realSeconds, r.realSeconds);
    EXPECT_EQ(back->events[2].clockTicks, c.clockTicks);
    EXPECT_EQ(back->events[3].width, 1080);
    ASSERT_EQ(back->hashes.size(), 2u);
    EXPECT_EQ(back->hashes[0].hash, 0x9f3a0c2b11d4e5f6ull);
    EXPECT_EQ(back->frames, 130);
}

TEST(ReplayFile, DamagedFilesSayWhereAndACrashedRunEndsAtItsLastRecord) {
    ScratchDir dir;
    const std::string head =
        "ringfall-replay 1\nversion 0.1.0\nseed 1\nscreen 540 960\nclock 5\nevents\n";
    struct Row {
        const char* name;
        std::string text;
        const char* error;  // "" = reads; else a part of the message
        long lastFrame;
    };
    // The first row has no "end" line, so the run ends one past its last record: frame 75 gives
    // 76. In the second, "end 300" decides, although the last event is at frame 10. The other rows
    // must be refused, with the line number in the message where one is known.
    const Row rows[] = {
        {"crashed", head + "p 10 1 5 5 1\nh 1 ff\np 75 0 5 5 0\n", "", 76},
        {"clean", head + "p 10 1 5 5 1\nend 300\n", "", 300},
        {"notReplay", "hello\n", ":1: not a replay file", 0},
        {"otherFormat", "ringfall-replay 9\n", "format 9", 0},
        {"badEvent", head + "p 10 1 x 5 1\n", ":7: cannot read", 0},
        {"framesBackwards", head + "p 10 1 5 5 1\np 4 0 5 5 0\n", ":8:", 0},
        {"noEvents", "ringfall-replay 1\nseed 1\n", "no events", 0},
        {"badPref", "ringfall-replay 1\npref i currentLevel 3x\nevents\n", ":2:", 0},
    };
    for (const Row& row : rows) {
        const fs::path path = dir.path() / (std::string(row.name) + ".replay");
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before read() opens the file.
        std::ofstream(path) << row.text;
        std::string error;
        const auto f = ReplayFile::read(path, &error);
        if (*row.error) {
            EXPECT_FALSE(f) << row.name;
            EXPECT_NE(error.find(row.error), std::string::npos) << row.name << ": " << error;
        } else {
            ASSERT_TRUE(f) << row.name << ": " << error;
            EXPECT_EQ(f->lastFrame(), row.lastFrame) << row.name;
        }
    }
}

// Records a bot run with the given wall-clock seconds per step (< 0: headless) and plays it back.
struct TimingCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<double> wall;  // repeated over the run
    bool expectRealTimeEvent;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimingCase; without it a failure prints the raw bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordAndReplay : public ::testing::TestWithParam<TimingCase> {
  protected:
    // Runs even when an ASSERT leaves the test body early, so the quiet log does not carry over
    // into the next test.
    void TearDown() override {
        Statics::resetAll();
        PlatformLog::setQuiet(false);
    }
};

TEST_P(RecordAndReplay, PlaysBackToTheSameHashes) {
    const TimingCase& c = GetParam();
    ScratchDir dir;
    const fs::path path = dir.path() / "run.replay";
    PlatformLog::setQuiet(true);
    {
        // The profile, recorder and session live only in this block, so the playback further down
        // cannot lean on the recorded run's profile still being in place.
        FreshProfile fresh;
        Prefs::SetInt("currentLevel", 4);
        std::unique_ptr<Recorder> recorder;
        // The recorder is made in beforeLoad, so it is attached before the session loads and gets
        // the same seed, 3. It is declared outside because it must outlive the callback.
        auto session = startGameSession({.seed = 3, .beforeLoad = [&](Session& s) {
                                             recorder = std::make_unique<Recorder>(s, path, 3);
                                         }});
        session->setPlayer(std::make_unique<Autoplay>());
        // 480 steps, eight seconds at 60 a second. With one hash a second this gives the 8 hashes
        // expected below.
        for (int i = 0; i < 60 * 8; ++i)
            session->step(c.wall[static_cast<size_t>(i) % c.wall.size()]);
        // Called while the session still exists and before the file is read back.
        recorder->finish();
    }
    std::string error;
    const auto file = ReplayFile::read(path, &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->frames, 60 * 8);
    EXPECT_EQ(file->hashes.size(), 8u);
    // A real-time event is expected only where the steps were uneven; headless and steady runs
    // must leave none in the file.
    bool realTime = false;
    for (const ReplayEvent& e : file->events)
        realTime = realTime || e.kind == ReplayEvent::Kind::RealTime;
    EXPECT_EQ(realTime, c.expectRealTimeEvent);

    const ReplayCheck check = replayHeadless(*file, nullptr);
    EXPECT_TRUE(check.matches()) << check.mismatch;
    EXPECT_EQ(check.hashes.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Timings, RecordAndReplay,
                         ::testing::Values(TimingCase{"Headless", {-1.0}, false},
                                           TimingCase{"SteadyWindow", {1.0 / 60.0}, false},
                                           // One long frame in every two seconds, as a window
                                           // dragged or a machine stalled.
                                           TimingCase{"StallingWindow",
                                                      [] {
                                                          // 120 steps are two seconds, and step 60 takes half
                                                          // a second. Over 480 steps the pattern repeats four
                                                          // times, so the stall comes at steps 60, 180, 300
                                                          // and 420.
                                                          std::vector<double> w(120, 1.0 / 60.0);
                                                          w[60] = 0.5;
                                                          return w;
                                                      }(),
                                                      true}),
                         [](const ::testing::TestParamInfo<TimingCase>& row) {
                             return std::string(row.param.name);
                         });

// The replay a run keeps without --record: removed after a clean end, kept under a new name after
// an error line, and a crash's leftover is kept under a new name at the next start.
TEST(RunRecording, KeepsTheReplayOfARunThatWentWrong) {
    struct Row {
        const char* name;
        bool explicitFile;
        bool logError;
        const char* kept;  // prefix of the file left in the folder; "" = none
    };
    // An empty prefix means the folder must end up empty. "chosen" is the start of the file name
    // passed in explicitly, the others are prefixes given to a renamed file.
    const Row rows[] = {
        {"CleanRun", false, false, ""},
        {"ErrorLine", false, true, "error-"},
        {"Recorded", true, false, "chosen"},
    };
    PlatformLog::setQuiet(true);
    for (const Row& row : rows) {
        ScratchDir dir;
        {
            FreshProfile fresh;
            RunRecording recording(row.explicitFile ? dir.path() / "chosen.replay" : fs::path(),
                                   dir.path(), 1, {});
            auto session = startGameSession(
                {.seed = 1, .beforeLoad = [&](Session& s) { recording.attach(s); }});
            session->run(30);
            // Logged halfway, so the kept replay must still hold the 30 frames after the error as
            // well: 60 in all.
            if (row.logError) Debug::LogError("something failed");
            session->run(30);
            // The session is gone before end() decides what becomes of the file.
            session.reset();
            const std::string line = recording.end();
            // end() returns a line whenever a file stays, and an empty string only for the clean
            // run without a chosen file.
            EXPECT_EQ(line.empty(), !row.logError && !row.explicitFile) << row.name << ": " << line;
        }
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path()))
            left.push_back(e.path().filename().string());
        if (*row.kept) {
            ASSERT_EQ(left.size(), 1u) << row.name;
            // rfind with position 0 tests for a prefix, since the rest of the name is not fixed.
            EXPECT_EQ(left[0].rfind(row.kept, 0), 0u) << row.name << ": " << left[0];
            std::string error;
            const auto f = ReplayFile::read(dir.path() / left[0], &error);
            ASSERT_TRUE(f) << error;
            EXPECT_EQ(f->frames, 60) << row.name;
        } else {
            EXPECT_TRUE(left.empty()) << row.name << ": " << ::testing::PrintToString(left);
        }
    }
    // A crash leaves last.replay behind; the next start keeps it.
    ScratchDir dir;
    // No "end" line, as after a run that stopped without finishing.
    std::ofstream(dir.path() / "last.replay") << "ringfall-replay 1\nevents\np 3 1 1 1 1\n";
    const std::string line = RunRecording::keepCrashLeftover(dir.path());
    EXPECT_NE(line.find("crash-"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(dir.path() / "last.replay"));
    // The first call moved the file away, so a second one finds nothing to keep.
    EXPECT_EQ(RunRecording::keepCrashLeftover(dir.path()), "");
    Statics::resetAll();
}

}  // namespace
}  // namespace rf
