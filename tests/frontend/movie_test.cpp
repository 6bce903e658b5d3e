// Movie playback: every movie state ends with its next state whether or not
// a movie can be played, with the music stopped and restarted where asked;
// a movie found plays on the clock until it ends or a key or click ends it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "engine/TextRes.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "players/PlayerSelectShell.h"
#include "frontend/MovieShell.h"
#include "platform/movie.h"
#include "shell/AppStates.h"
#include "tests/frontend/screen_fixture.h"

namespace frontend_test {
namespace {

// Opens movie screens, by posting an app state or by adding the shell directly, with the file
// missing, unplayable or playable, and checks that each one ends by queueing its next state. The
// first frame starts playback; PlayOut then runs frames until the shell is gone and gathers what
// was posted. The tests also read the message boxes, the sound log and the platform's count of
// opened movies. That count keeps running, so it is compared with a value taken just before.
class MovieTest : public ScreenTest {
protected:
    // The log keeps only its latest entries: a mark starts it afresh.
    size_t SoundMark() const {
        golfsim::ClearSoundLog();
        return 0;
    }
    std::vector<std::string> SoundsSince(size_t mark) const {
        const auto& log = golfsim::SoundLog();
        // The mark is capped at the size of the log, so a log shorter than the mark gives an empty
        // list and not a start beyond its end.
        return std::vector<std::string>(log.begin() + static_cast<long>(std::min(mark, log.size())), log.end());
    }
    // Runs frames until the movie screen is gone; the application shell's
    // queue then holds what the movie posted (its own frames act on nothing).
    std::vector<int> PlayOut(int maxFrames = 5) {
        std::vector<int> posted;
        for (int i = 0; i < maxFrames && Open<MovieShell>(); ++i) {
            // Emptying the queue before each frame and copying it afterwards collects each state
            // once, in the order posted. If the movie is still open after maxFrames the loop
            // simply stops, so whether it closed needs its own check.
            app->ClearStates();
            Frame(10);
            for (int q : Queue(*app)) posted.push_back(q);
        }
        return posted;
    }
};

struct MovieCase {
    int state;
    const char* file;
    int next;
    bool music;
};

TEST_F(MovieTest, EachMovieStateEndsWithItsNextStateAndMusicRule) {
    const MovieCase cases[] = {
        {APPSHELL_MOVIE_INTRO, "data\\Videos\\Intro.mpg", APPSHELL_HARDWARE_CHECK, false},
        {APPSHELL_MOVIE_PROMO, "data\\Videos\\Promo.mpg", APPSHELL_PROMO_HUB, true},
        {APPSHELL_MOVIE_ADVERT_A, "data\\Videos\\AdvertA.mpg", APPSHELL_CROSS_SELL, true},
        {APPSHELL_MOVIE_ADVERT_B, "data\\Videos\\AdvertB.mpg", APPSHELL_CROSS_SELL, true},
        {APPSHELL_MOVIE_ADVERT_C, "data\\Videos\\AdvertC.mpg", APPSHELL_CROSS_SELL, true},
        {APPSHELL_MOVIE_ADVERT_D, "data\\Videos\\AdvertD.mpg", APPSHELL_CROSS_SELL, true},
        {APPSHELL_CAREER_EVENT_MOVIE, "data\\Videos\\AfterGame.mpg", APPSHELL_CAREER_CALENDAR, false},
    };
    for (const MovieCase& c : cases) {
        boxes.clear();
        const int opened = platform::MovieOpenCount();
        const size_t mark = SoundMark();
        app->ClearStates();
        app->PostState(c.state);
        Frame();
        MovieShell* movie = Open<MovieShell>();
        ASSERT_NE(nullptr, movie) << c.state;
        // The stored path keeps its mixed separators, as in /Movies\data\Videos\Intro.mpg below
        // the install folder. Only the text of the question, checked further down, has them all
        // turned into slashes.
        EXPECT_EQ(installDir + "/Movies\\" + c.file, movie->GetPath()) << "in neither folder: the movie folder's path";
        // The first frame may queue nothing but the stop; the restart and the next state belong to
        // the end of the movie.
        EXPECT_EQ(std::vector<int>{APPSHELL_STOP_ANIMATIONS}, Queue(*app)) << c.state;
        EXPECT_EQ(opened + 1, platform::MovieOpenCount()) << c.state;
        ASSERT_EQ(1u, boxes.size()) << "the media asked for once (cancelled)";
        EXPECT_NE(std::string::npos, boxes[0].find("MEDIA DISC")) << boxes[0];
        // The file named below the install folder, with one kind of separator.
        std::string onDisk = std::string("\"Movies/") + c.file + "\"";
        for (char& ch : onDisk)
            if (ch == '\\') ch = '/';
        EXPECT_NE(std::string::npos, boxes[0].find(onDisk)) << boxes[0];
        EXPECT_EQ(std::string::npos, boxes[0].find('\\')) << boxes[0];
        std::vector<int> posted = PlayOut();
        EXPECT_EQ(nullptr, Open<MovieShell>()) << c.state;
        // The order counts: the animations are started again before the next state is queued.
        EXPECT_EQ((std::vector<int>{APPSHELL_START_ANIMATIONS, c.next}), posted) << c.state;
        std::vector<std::string> sounds = SoundsSince(mark);
        if (c.music) {
            EXPECT_EQ((std::vector<std::string>{"music stop", "music 9"}), sounds) << c.state;
        } else {
            EXPECT_TRUE(sounds.empty()) << c.state;
        }
    }
}

TEST_F(MovieTest, AFileFoundInTheInstallFolderIsTriedThereWithoutAQuestion) {
    // mkdir makes a single level, so data has to exist before Videos can be made in it.
    ASSERT_EQ(0, mkdir((installDir + "/data").c_str(), 0755));
    ASSERT_EQ(0, mkdir((installDir + "/data/Videos").c_str(), 0755));
    ts::WriteFile(installDir + "/data/Videos/Promo.mpg", "not a movie");
    Run(APPSHELL_MOVIE_PROMO);
    MovieShell* movie = Open<MovieShell>();
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(std::string(GetInstallDir()) + "\\data\\Videos\\Promo.mpg", movie->GetPath());
    // Shows that the player was really handed this file, so the early end comes from a failed
    // playback and not from a skipped one.
    EXPECT_EQ(movie->GetPath(), platform::LastMoviePath());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ((std::vector<int>{APPSHELL_START_ANIMATIONS, APPSHELL_PROMO_HUB}), PlayOut())
        << "a file that cannot be played ends as a finished movie";
}

TEST_F(MovieTest, NoMovieOrAnOverlongNameClosesAtOnceWithoutThePlayer) {
    const int opened = platform::MovieOpenCount();
    // The movie can be given as a text id, like 1271 in the next test, or as a string; an id of 0
    // means there is none.
    auto* none = new MovieShell(app.get(), 0, APPSHELL_AFTER_GAME);
    app->AddChildAndStart(none);
    Frame();
    EXPECT_EQ(nullptr, Open<MovieShell>());
    EXPECT_EQ(std::vector<int>{APPSHELL_AFTER_GAME}, Queue(*app)) << "no animations stopped or started";
    app->ClearStates();

    // A name of 300 characters is dropped whole and not cut short, which leaves the path empty and
    // makes the shell act as if it had no movie.
    auto* longName = new MovieShell(app.get(), CString(std::string(300, 'm').c_str()), APPSHELL_WHOS_PLAYING);
    EXPECT_TRUE(longName->GetPath().empty());
    app->AddChildAndStart(longName);
    Frame();
    EXPECT_EQ(std::vector<int>{APPSHELL_WHOS_PLAYING}, Queue(*app));
    EXPECT_EQ(opened, platform::MovieOpenCount());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MovieTest, KeyOrClickSkipsButOnlyAfterPlaybackStarted) {
    ASSERT_EQ(0, mkdir((installDir + "/data").c_str(), 0755));
    ASSERT_EQ(0, mkdir((installDir + "/data/Videos").c_str(), 0755));
    ts::WriteFile(installDir + "/data/Videos/Intro.mpg", "x");
    struct Input {
        bool key;
        UINT message;
        bool taken;
    };
    // A key counts when pressed, so the release of a key pressed on the screen before does not end
    // the movie. The double click is listed because Windows sends it in place of the second
    // button-down of a quick pair.
    const Input inputs[] = {{true, WM_KEYDOWN, true},         {true, WM_KEYUP, false},
                            {false, WM_LBUTTONDOWN, true},    {false, WM_LBUTTONDBLCLK, true},
                            {false, WM_RBUTTONDOWN, false}};
    for (const Input& in : inputs) {
        auto* movie = new MovieShell(app.get(), 1271, APPSHELL_HARDWARE_CHECK);
        app->AddChildAndStart(movie);
        KeyInput key{in.message, 0, VK_SPACE};
        MouseInput mouse{in.message, 0, 0, {100, 100}};
        EXPECT_EQ(in.taken, in.key ? movie->OnKey(&key) : movie->OnMouse(&mouse)) << in.message;
        if (in.taken) {
            EXPECT_EQ(1, movie->GetQueueLength());
            // The input does not close the shell itself. It leaves one request in the shell's own
            // queue, and an update acts on it later.
            EXPECT_EQ(MovieShell::MOVIE_END_REQUEST, movie->GetQueuedAt(0));
        } else {
            EXPECT_EQ(0, movie->GetQueueLength());
        }
        // The first update starts playback whatever came before.
        const int opened = platform::MovieOpenCount();
        Frame();
        // An end request that is already waiting must not close the shell in its first frame:
        // playback is opened first, and the shell goes during PlayOut.
        EXPECT_TRUE(movie->HasStarted());
        EXPECT_EQ(opened + 1, platform::MovieOpenCount());
        PlayOut();
        EXPECT_EQ(nullptr, Open<MovieShell>());
        app->ClearStates();
    }
}

TEST_F(MovieTest, AMovieFoundPlaysOnTheClockUntilItEndsOrAKeyEndsIt) {
    ASSERT_EQ(0, mkdir((installDir + "/data").c_str(), 0755));
    ASSERT_EQ(0, mkdir((installDir + "/data/Videos").c_str(), 0755));
    const std::string movie = ts::ReadFile(std::string(VO_INSTALL_ROOT) + "/Data/Videos/Hartley.mpg");
    ASSERT_FALSE(movie.empty());
    // The install keeps its movies under Data, but the copy goes under data, the spelling used in
    // the name given to the shell. On a file system that tells case apart these are two folders.
    ASSERT_TRUE(ts::WriteFile(installDir + "/data/Videos/Hartley.mpg", movie));
    for (bool skip : {false, true}) {
        app->ClearStates();
        auto* shell = new MovieShell(app.get(), CString("data\\Videos\\Hartley.mpg"), APPSHELL_WHOS_PLAYING);
        shell->StopMusicDuringMovie();
        app->AddChildAndStart(shell);
        Frame();
        ASSERT_EQ(shell, Open<MovieShell>()) << "playing";
        EXPECT_TRUE(boxes.empty());
        // 10 ms frames: half a second in, the movie is still on.
        for (int i = 0; i < 50; ++i) Frame(10);
        ASSERT_EQ(shell, Open<MovieShell>());
        if (skip) {
            KeyInput key{WM_KEYDOWN, 0, VK_ESCAPE};
            EXPECT_TRUE(shell->OnKey(&key));
            Frame(10);
            EXPECT_EQ(nullptr, Open<MovieShell>()) << "the key ended it";
        } else {
            // Counting goes on from the 50 frames already run. At 10 ms each, a movie of 3.2 s
            // ends near frame 320, and 310 to 340 are accepted. The limit of 1000 stops a movie
            // that never ends.
            int frames = 50;
            while (Open<MovieShell>() && frames < 1000) {
                Frame(10);
                ++frames;
            }
            EXPECT_EQ(nullptr, Open<MovieShell>());
            EXPECT_GE(frames * 10, 3100) << "played to its end (3.2 s)";
            EXPECT_LE(frames * 10, 3400);
        }
        std::vector<int> queue = Queue(*app);
        // Nothing empties the queue while the movie plays, so it can hold the animation states as
        // well; the next state is searched for and the whole queue is not compared.
        EXPECT_NE(queue.end(), std::find(queue.begin(), queue.end(), APPSHELL_WHOS_PLAYING)) << skip;
    }
}

// The install holds every movie a text names and the video of every golfer
// the golfer list offers one for, all together small.
TEST(MovieFiles, TheInstallHoldsEveryMovieNamed) {
    const std::string root = VO_INSTALL_ROOT;
    // Gives -1 for a missing path and for anything but a regular file, such as a folder. That
    // fails the size check below, and the max with 0 there keeps it from lowering the total.
    auto sizeOf = [](const std::string& path) -> long {
        struct stat st{};
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long>(st.st_size) : -1;
    };
    // Turns data\Videos\Promo.mpg into Data/Videos/Promo.mpg below the root. The separators are
    // changed first, since the test for a leading "data/" would not match a backslash.
    auto posix = [&root](std::string name) {
        for (char& c : name)
            if (c == '\\') c = '/';
        if (name.rfind("data/", 0) == 0) name = "Data/" + name.substr(5);
        return root + "/" + name;
    };
    long total = 0;
    std::vector<std::string> named;
    for (UINT text : {1271u, 1272u, 1275u, 1276u, 1277u, 1278u, 1279u, 1280u})
        named.push_back(static_cast<const char*>(GetString(text)));
    for (const char* name : {"Hartley", "Okafor", "Lindqvist", "Moreau"}) {
        auto golfer = golfsim::ReadPlayerFile((root + "/Players/" + name + ".plr").c_str());
        ASSERT_NE(nullptr, golfer) << name;
        ASSERT_TRUE(golfer->IsShippedPlayer()) << name;
        // The names are compared as std::string because == on two char pointers would compare
        // addresses and not letters.
        const bool offered = std::none_of(std::begin(CPlayerSelectShell::kNoVideoGolfers),
                                          std::end(CPlayerSelectShell::kNoVideoGolfers),
                                          [&](const char* n) { return std::string(n) == name; });
        if (offered) named.push_back(std::string("data\\Videos\\") + name + ".mpg");
    }
    // Eight texts and one golfer: three of the four golfers must be on the list of those without a
    // video. Changing that list or the ids above means changing this count.
    ASSERT_EQ(9u, named.size());
    for (const std::string& name : named) {
        const long size = sizeOf(posix(name));
        EXPECT_GT(size, 10000) << name;
        total += std::max(0L, size);
    }
    // The limit is 10 times 1048576, or 10485760 bytes.
    EXPECT_LT(total, 10L << 20) << "all movies under 10 MB";
}

}  // namespace
}  // namespace frontend_test
