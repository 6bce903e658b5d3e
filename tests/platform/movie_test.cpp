// The movie player: the demo's generated movies play on the program's clock
// (frames by elapsed time, sound decoded, the picture over the main window
// without taking its input) and end; missing, refused and damaged files
// neither hang nor crash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "platform/child_window.h"
#include "platform/mfc_app.h"
#include "platform/movie.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/win_messages.h"
#include "tests/support/Png.h"
#include "tests/support/SmallMovie.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

constexpr DWORD kStep = 40;

std::string Movie(const char* name) { return std::string(VO_INSTALL_ROOT) + "/Data/Videos/" + name; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string text = ts::ReadFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Two colours within a few steps of each other in every channel.
bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -40 || d > 40) return false;
    }
    return true;
}

class MoviePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        platform::SetFixedStep(kStep);
    }
    void TearDown() override {
        player.Close();
        if (wnd.m_hWnd) wnd.DestroyWindow();
        platform::ResetQueue();
        platform::SetFixedStep(0);
    }
    // Steps the clock until the movie ends; the steps taken (limit + 1: never).
    int PlayOut(int limit) {
        for (int i = 0; i <= limit; ++i) {
            if (player.WaitForCompletion(500)) return i;
            platform::AdvanceClock(kStep);
        }
        return limit + 1;
    }
    platform::MoviePlayer player;
    CWnd wnd;
};

TEST_F(MoviePlayerTest, AGeneratedMoviePlaysOnTheClockOverTheWindowAndEnds) {
    ASSERT_TRUE(wnd.CreatePlatformWindow("movie", 800, 600, false));
    std::vector<uint32_t> grey(800 * 600, 0xFF808080u);
    platform::PresentFrame(wnd.m_hWnd, grey.data(), 800, 600, 800);

    ASSERT_EQ(platform::MovieStatus::Playing, player.Open((std::string(VO_INSTALL_ROOT) + "\\data\\Videos\\Intro.mpg").c_str()));
    EXPECT_EQ(400, player.Width());
    EXPECT_EQ(300, player.Height());
    EXPECT_EQ(1, player.FramesShown());
    EXPECT_EQ(0, player.FrameTimeMs());
    EXPECT_NEAR(3.0 * platform::kSoundRate, static_cast<double>(player.SoundSamples()), 0.1 * platform::kSoundRate)
        << "the whole sound track decoded";
    ASSERT_NE(nullptr, player.Picture());
    const platform::FrameBuffer first = *player.Picture();

    // The same instant shows the same frame; a second on, the frame due then.
    EXPECT_FALSE(player.WaitForCompletion(500));
    EXPECT_EQ(1, player.FramesShown());
    platform::AdvanceClock(1000);
    EXPECT_FALSE(player.WaitForCompletion(500));
    EXPECT_EQ(26, player.FramesShown());
    EXPECT_EQ(1000, player.FrameTimeMs());
    int changed = 0;
    for (int i = 0; i < 400 * 300; ++i) changed += first.Pixels()[i] != player.Picture()->Pixels()[i];
    EXPECT_GT(changed, 400 * 300 / 4) << "the camera moved";

    // The picture covers the window, scaled to fit (400x300 doubled), and
    // the window keeps its input.
    ts::TempDir dir;
    ts::Image shown;
    ASSERT_TRUE(platform::SaveScreenshot(dir.File("movie.png")));
    ASSERT_TRUE(ts::ReadPng(dir.File("movie.png"), &shown));
    ASSERT_EQ(800, shown.width);
    int movie = 0;
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 800; x += 2)
            movie += Near(shown.At(x, y), player.Picture()->Pixels()[(y / 2) * 400 + x / 2]);
    EXPECT_GT(movie, 800 * 600 / 4 * 9 / 10) << "the screen shows the frame due, doubled";
    MSG key{wnd.m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {0, 0}};
    MSG click{wnd.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300), 0, {0, 0}};
    EXPECT_FALSE(platform::detail::RouteToChildWindow(&key));
    EXPECT_FALSE(platform::detail::RouteToChildWindow(&click));

    const int steps = PlayOut(200);
    EXPECT_GE(steps, 2000 / static_cast<int>(kStep) - 1);
    EXPECT_LE(steps, 2100 / static_cast<int>(kStep) + 1) << "ends when its last frame and its sound are over";
    EXPECT_EQ(75, player.FramesShown());
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    platform::PresentFrame(wnd.m_hWnd, grey.data(), 800, 600, 800);
    ASSERT_TRUE(platform::SaveScreenshot(dir.File("after.png")));
    ASSERT_TRUE(ts::ReadPng(dir.File("after.png"), &shown));
    EXPECT_EQ(0x808080u, shown.At(400, 300)) << "closed: the window shows its own frame again";
}

TEST_F(MoviePlayerTest, MissingRefusedAndOversizedFilesDoNotPlay) {
    ts::TempDir dir;
    EXPECT_EQ(platform::MovieStatus::NotFound, player.Open(dir.File("none.mpg").c_str()));
    EXPECT_EQ(platform::MovieStatus::NotFound, player.Open(""));
    EXPECT_EQ(platform::MovieStatus::NotFound, player.Open(dir.path().c_str())) << "a folder";
    const std::string big = dir.File("big.mpg");
    ASSERT_TRUE(ts::WriteFile(big, ""));
    ASSERT_EQ(0, truncate(big.c_str(), static_cast<off_t>(platform::kMaxMovieBytes) + 1));
    EXPECT_EQ(platform::MovieStatus::CannotPlay, player.Open(big.c_str()));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_TRUE(player.WaitForCompletion(500)) << "nothing open: nothing to wait for";

    const std::vector<uint8_t> movie = ReadBytes(Movie("Hartley.mpg"));
    ASSERT_GT(movie.size(), 100000u);
    std::mt19937 random(7);
    std::vector<uint8_t> noise(64 * 1024);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    const std::string png = ts::ReadFile(std::string(VO_INSTALL_ROOT) + "/Data/Courses/Heathfield.png");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'}},
        {"the pack header alone", std::vector<uint8_t>(movie.begin(), movie.begin() + 64)},
        {"noise", noise},
        {"a picture file", std::vector<uint8_t>(png.begin(), png.end())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MovieStatus::CannotPlay, player.OpenBytes(c.bytes)) << c.what;
        EXPECT_FALSE(player.IsOpen()) << c.what;
    }
}

TEST_F(MoviePlayerTest, DamageAfterTheStartEndsTheMovieWithoutAHang) {
    const std::vector<uint8_t> movie = ReadBytes(Movie("Intro.mpg"));
    ASSERT_GT(movie.size(), 100000u);
    std::vector<uint8_t> cut(movie.begin(), movie.begin() + static_cast<long>(movie.size() / 2));
    // What the decoder makes of a first picture cut short is shown, once.
    std::vector<uint8_t> stub(movie.begin(), movie.begin() + 2048);
    std::vector<uint8_t> scrambled = movie;
    std::mt19937 random(11);
    for (size_t i = scrambled.size() / 3; i < scrambled.size() * 2 / 3; ++i) scrambled[i] = static_cast<uint8_t>(random());
    std::vector<uint8_t> zeroed = movie;
    std::fill(zeroed.begin() + static_cast<long>(zeroed.size() / 4), zeroed.end(), 0);
    struct Case {
        const char* what;
        std::vector<uint8_t>* bytes;
        int minFrames, maxFrames;
    };
    const Case cases[] = {{"cut in half", &cut, 30, 45},
                          {"its middle third scrambled", &scrambled, 20, 75},
                          {"zeros from a quarter on", &zeroed, 5, 30},
                          {"cut inside its first picture", &stub, 1, 1}};
    for (const Case& c : cases) {
        ASSERT_EQ(platform::MovieStatus::Playing, player.OpenBytes(*c.bytes)) << c.what;
        const int steps = PlayOut(200);
        EXPECT_LE(steps, 100) << c.what << ": ends by the movie's own length";
        EXPECT_GE(player.FramesShown(), c.minFrames) << c.what;
        EXPECT_LE(player.FramesShown(), c.maxFrames) << c.what;
        player.Close();
    }
}

// Pictures are shown in their order, one at a time: a picture stamped at or
// before the one shown follows it a frame later.
TEST_F(MoviePlayerTest, APictureStampedAtOrBeforeTheShownOneFollowsItAFrameLater) {
    ts::SmallMovieShape shape;
    shape.frameMs = {0, 40, 40, 20, 200, 240};
    const std::vector<uint8_t> movie = ts::MakeSmallMovie(shape);
    ASSERT_FALSE(movie.empty());
    ASSERT_EQ(platform::MovieStatus::Playing, player.OpenBytes(movie));
    const struct {
        int at, frames, shownAt;
    } steps[] = {{0, 1, 0}, {40, 2, 40}, {80, 3, 80}, {120, 4, 120}, {160, 4, 120}, {200, 5, 200}, {240, 6, 240}};
    int now = 0;
    for (const auto& s : steps) {
        platform::AdvanceClock(static_cast<DWORD>(s.at - now));
        now = s.at;
        player.WaitForCompletion(0);
        EXPECT_EQ(s.frames, player.FramesShown()) << "at " << s.at;
        EXPECT_EQ(s.shownAt, player.FrameTimeMs()) << "at " << s.at;
    }
}

// A sound longer than the pictures plays out under the last picture.
TEST_F(MoviePlayerTest, AMovieEndsWhenItsSoundIsOverToo) {
    ts::SmallMovieShape shape;
    shape.frameMs = {0, 40, 80};
    shape.soundMs = 1000;
    ASSERT_EQ(platform::MovieStatus::Playing, player.OpenBytes(ts::MakeSmallMovie(shape)));
    const int soundMs = static_cast<int>(player.SoundSamples() * 1000 / platform::kSoundRate);
    EXPECT_GE(soundMs, 1000);
    const int steps = PlayOut(100);
    EXPECT_EQ(3, player.FramesShown());
    EXPECT_GE(steps * static_cast<int>(kStep), soundMs);
    EXPECT_LE(steps * static_cast<int>(kStep), soundMs + static_cast<int>(kStep));
}

// Sound that changes its channels part way ends there; the pictures play on.
TEST_F(MoviePlayerTest, SoundThatChangesItsChannelsEndsThere) {
    ts::SmallMovieShape shape;
    shape.frameMs = {0, 40, 80};
    shape.soundMs = 1000;
    shape.soundChannels = 2;
    shape.channelsChangeAtMs = 400;
    ASSERT_EQ(platform::MovieStatus::Playing, player.OpenBytes(ts::MakeSmallMovie(shape)));
    const int soundMs = static_cast<int>(player.SoundSamples() * 1000 / platform::kSoundRate);
    EXPECT_GE(soundMs, 300);
    EXPECT_LE(soundMs, 500);
    EXPECT_LE(PlayOut(100), 500 / static_cast<int>(kStep) + 1);
    EXPECT_EQ(3, player.FramesShown());
}

}  // namespace
