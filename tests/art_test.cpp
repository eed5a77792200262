// The painted catalogue: every name there with its size, nothing blank, levels that look
// different, a nine-part cut that covers a tile, quiet short clips, and the pictures and clips
// made later being the same as those made at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/painters.h"

namespace sd::art {
namespace {

struct Entry {
    std::string name;
    int w, h;
};

std::vector<Entry> Catalogue() {
    std::vector<Entry> all;
    const char* perLevel[] = {"block/ground", "block/boulder",  "block/bedrock", "block/treasure",
                              "block/iron",   "block/copper",   "block/silver",  "block/gold",
                              "block/jade",   "block/platinum", "block/diamond", "block/titanium",
                              "backdrop",     "water"};
    for (int level = 1; level <= 6; ++level)
        for (const char* family : perLevel)
            all.push_back({std::string(family) + "/" + std::to_string(level), 16, 16});
    const Entry fixed[] = {
        {"deco/algae", 16, 8},
        {"deco/bubbles_up", 8, 8},
        {"deco/bubbles_side", 8, 8},
        {"sub/idle", 16, 16},
        {"sub/drill_front/0", 16, 16},
        {"sub/drill_front/1", 16, 16},
        {"sub/drill_down/0", 16, 16},
        {"sub/drill_down/1", 16, 16},
        {"fx/drill/0", 16, 16},
        {"fx/drill/1", 16, 16},
        {"bomb/0", 16, 16},
        {"bomb/1", 16, 16},
        {"fx/spark", 4, 4},
        {"mothership", 48, 24},
        {"helicopter", 16, 8},
        {"transport_ship", 24, 12},
        {"ui/panel", 16, 16},
        {"ui/panel_dark", 16, 16},
        {"ui/panel_warning", 16, 16},
        {"ui/button", 16, 16},
        {"ui/button_pressed", 16, 16},
        {"ui/button_disabled", 16, 16},
        {"ui/bar_back", 16, 8},
        {"ui/bar_fill", 16, 8},
        {"ui/gauge", 32, 32},
        {"ui/gauge_fill", 32, 32},
        {"ui/white", 4, 4},
        {"ui/arrow_left", 16, 16},
        {"ui/arrow_right", 16, 16},
        {"ui/arrow_up", 16, 16},
        {"ui/arrow_down", 16, 16},
        {"ui/blocker", 16, 16},
        {"BG/Newspaper", 180, 320},
        {"BG/Book", 180, 320},
        {"BG/Paper2", 180, 320},
        {"BG/Night", 180, 320},
        {"char/Map", 64, 64},
        {"char/MoonRune", 64, 64},
        {"char/StarRune", 64, 64},
        {"char/TriangleRune", 64, 64},
        {"char/BowRune", 64, 64},
        {"char/Box", 64, 64},
        {"char/BoxWithRunes", 64, 64},
        {"char/BoxOpen", 64, 64},
        {"char/Loading", 64, 64},
        {"char/Person 1", 64, 64},
        {"char/Person 2", 64, 64},
        {"ui/title", 160, 48},
        {"ui/worldmap", 180, 240},
    };
    all.insert(all.end(), std::begin(fixed), std::end(fixed));
    const char* icons[] = {"hull",   "air",      "food",    "pressure", "cargo",  "storage",
                           "money",  "mooncoin", "bomb",    "tank",     "drill",  "oxygen",
                           "engine", "copter",   "vehicle", "capacity", "supply", "map",
                           "pause",  "close",    "clock",   "check"};
    for (const char* icon : icons)
        all.push_back({std::string("icon/") + icon, 16, 16});
    return all;
}

TEST(Art, EveryPictureIsPaintedAtItsSizeAndShowsSomething) {
    ImageBank bank;
    PaintAll(bank);
    for (const Entry& e : Catalogue()) {
        SCOPED_TRACE(e.name);
        const PixelImage* img = bank.Get(bank.Find(e.name));
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->w, e.w);
        EXPECT_EQ(img->h, e.h);
        ASSERT_EQ(img->px.size(), std::size_t(e.w) * std::size_t(e.h));
        std::set<std::uint32_t> colours;
        int opaque = 0;
        for (std::uint32_t p : img->px) {
            colours.insert(p);
            if ((p & 255) != 0) ++opaque;
        }
        EXPECT_GT(opaque, 0);
        // A plain white square is the one picture meant to be a single colour.
        if (e.name != "ui/white") {
            EXPECT_GT(colours.size(), 1u);
        }
    }
}

// A story's backdrop fills the screen: a pixel of it left see-through would show the clear
// colour through the picture (and a see-through backdrop costs a scaled copy of a screen).
TEST(Art, StoryBackdropsHaveNoSeeThroughPixel) {
    ImageBank bank;
    PaintAll(bank);
    for (const char* name : {"BG/Newspaper", "BG/Book", "BG/Paper2", "BG/Night"}) {
        const PixelImage* img = bank.Get(bank.Find(name));
        ASSERT_NE(img, nullptr) << name;
        long holes = 0;
        for (std::uint32_t p : img->px)
            holes += (p & 255) != 255;
        EXPECT_EQ(holes, 0) << name;
    }
}

TEST(Art, PaintingIsTheSameOnEveryStart) {
    ImageBank a, b;
    PaintAll(a);
    PaintAll(b);
    ASSERT_EQ(a.size(), b.size());
    for (const Entry& e : Catalogue()) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(a.Get(a.Find(e.name))->px, b.Get(b.Find(e.name))->px);
    }
}

TEST(Art, EachLevelHasItsOwnLook) {
    ImageBank bank;
    PaintAll(bank);
    for (const char* family : {"block/ground", "backdrop", "water", "block/gold"})
        for (int i = 1; i <= 6; ++i)
            for (int j = i + 1; j <= 6; ++j) {
                SCOPED_TRACE(std::string(family) + " " + std::to_string(i) + "/" +
                             std::to_string(j));
                const PixelImage* a =
                    bank.Get(bank.Find(std::string(family) + "/" + std::to_string(i)));
                const PixelImage* b =
                    bank.Get(bank.Find(std::string(family) + "/" + std::to_string(j)));
                ASSERT_TRUE(a && b);
                EXPECT_NE(a->px, b->px);
            }
}

TEST(Art, BouldersAreRoundOnAClearBackground) {
    ImageBank bank;
    PaintAll(bank);
    for (int level = 1; level <= 6; ++level) {
        const PixelImage* img = bank.Get(bank.Find("block/boulder/" + std::to_string(level)));
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->at(0, 0) & 255, 0u);
        EXPECT_EQ(img->at(15, 0) & 255, 0u);
        EXPECT_EQ(img->at(0, 15) & 255, 0u);
        EXPECT_EQ(img->at(15, 15) & 255, 0u);
        EXPECT_EQ(img->at(8, 8) & 255, 255u);
    }
}

TEST(Art, NinePartsCoverATileOnceEach) {
    int cover[16][16] = {};
    for (const PartRect& r : kNinePart)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                ASSERT_TRUE(x >= 0 && y >= 0 && x < 16 && y < 16);
                ++cover[y][x];
            }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(cover[y][x], 1) << x << "," << y;
}

TEST(Art, WorldMapSpotsLieOnTheChart) {
    ImageBank bank;
    PaintAll(bank);
    const PixelImage* chart = bank.Get(bank.Find("ui/worldmap"));
    ASSERT_NE(chart, nullptr);
    for (const MapSpot& s : kWorldMapSpots) {
        EXPECT_GE(s.x, 8);
        EXPECT_GE(s.y, 8);
        EXPECT_LT(s.x, chart->w - 8);
        EXPECT_LT(s.y, chart->h - 8);
    }
}

// Effects peak at or under -6 dBFS (half of full scale), so two loud ones together stay clear
// of the mixer's limiter; the loudest sit near that mark.
TEST(Art, ClipsAreShortAtMostMinusSixDbAndNotSilent) {
    ClipBank clips;
    SynthAll(clips);
    const char* names[] = {"bubble",    "drill", "break", "alert", "bomb",
                           "explosion", "click", "type",  "coin",  "delivery"};
    int loudest = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const SoundClip* clip = clips.Get(clips.Find(name));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->rate, 22050);
        ASSERT_FALSE(clip->empty());
        EXPECT_LT(clip->Seconds(), 2.0f);
        int peak = 0;
        for (std::int16_t s : clip->All())
            peak = std::max(peak, s < 0 ? -int(s) : int(s));
        EXPECT_GT(peak, 0);
        EXPECT_LE(peak, int(0.501f * 32767.0f));
        loudest = std::max(loudest, peak);
    }
    EXPECT_GE(loudest, int(0.45f * 32767.0f));
    ClipBank again;
    SynthAll(again);
    for (const char* name : names)
        EXPECT_EQ(clips.Get(clips.Find(name))->All(), again.Get(again.Find(name))->All()) << name;
}

// The music loops: quiet, long enough not to nag, and seamless (the last sample leads into the
// first without a jump bigger than the loop's own steps).
TEST(Art, MusicLoopsAreQuietAndSeamless) {
    ClipBank clips;
    SynthAll(clips);
    for (const char* name : {"music/menu", "music/dive"}) {
        SCOPED_TRACE(name);
        const SoundClip* clip = clips.Get(clips.Find(name));
        ASSERT_NE(clip, nullptr);
        ASSERT_GT(clip->size(), 2u);
        EXPECT_GE(clip->Seconds(), 8.0f);
        EXPECT_LE(clip->Seconds(), 20.0f);
        int peak = 0, step = 0;
        const std::vector<std::int16_t> s = clip->All();
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(int(s[i])));
            if (i > 0) step = std::max(step, std::abs(int(s[i]) - int(s[i - 1])));
        }
        EXPECT_GT(peak, int(0.05f * 32767.0f));
        EXPECT_LE(peak, int(0.2f * 32767.0f));  // at least 14 dB under full scale
        EXPECT_LE(std::abs(int(s.front()) - int(s.back())), step);
        // Kept at a lower rate than the effects, the loops must stay well under its Nyquist
        // limit: a sine of f steps by 2 sin(pi f / rate) of its size a sample, so under 1 means
        // the energy sits below a sixth of the rate.
        double power = 0, steps = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            power += double(s[i]) * double(s[i]);
            steps += double(s[i] - s[i - 1]) * double(s[i] - s[i - 1]);
        }
        EXPECT_LT(std::sqrt(steps / power), 1.0) << "at " << clip->rate << " Hz";
    }
}

// Each level's blocks, the sea chart and the story's pictures are painted on their first Get:
// each name kept for them is one its painter adds (a name it did not add would stay blank),
// and nothing else.
TEST(Art, PicturesPaintedOnFirstUseAreTheOnesNamedForThem) {
    struct Family {
        const char* what;
        std::vector<std::string> names;
        void (*paint)(ImageBank&, const NoiseSet&);
    };
    const Family families[] = {
        {"sea chart", {kSeaChartName}, PaintSeaChart},
        {"story backgrounds",
         {std::begin(kStoryBackgroundNames), std::end(kStoryBackgroundNames)},
         PaintStoryBackgrounds},
    };
    const NoiseSet noise;
    auto check = [](const char* what, const ImageBank& painted,
                    const std::vector<std::string>& names) {
        SCOPED_TRACE(what);
        EXPECT_EQ(painted.size(), names.size());
        for (const std::string& n : names)
            EXPECT_GE(painted.Find(n), 0) << n;
    };
    for (const Family& f : families) {
        ImageBank bank;
        f.paint(bank, noise);
        check(f.what, bank, f.names);
    }
    for (int level = 1; level <= 6; ++level) {
        ImageBank bank;
        PaintLevelBlocks(bank, noise, level);
        check(("level " + std::to_string(level)).c_str(), bank, LevelBlockNames(level));
    }
    for (const char* name : kStoryPictureNames) {
        ImageBank bank;
        PaintStoryPicture(bank, noise, name);
        check(name, bank, {name});
        EXPECT_FALSE(bank.Get(bank.Find(name))->px.empty());
    }
    ImageBank none;
    PaintStoryPicture(none, noise, "char/Nobody");
    EXPECT_EQ(none.size(), 0u);
    // Asking for one paints its whole family, once; the others still wait.
    ImageBank bank;
    PaintAll(bank);
    // Six levels, the chart, the story's pages, and each of its small pictures alone.
    const int waiting = 8 + int(std::size(kStoryPictureNames));
    EXPECT_EQ(bank.PendingFamilies(), waiting);
    const std::size_t before = bank.size();
    const PixelImage* night = bank.Get(bank.Find("BG/Night"));
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(bank.PendingFamilies(), waiting - 1);
    EXPECT_EQ(bank.size(), before);
    EXPECT_FALSE(night->px.empty());
    EXPECT_TRUE(bank.Get(bank.Find("BG/Paper2"))->px.size() > 0);
    EXPECT_EQ(bank.PendingFamilies(), waiting - 1);  // its sibling came with it
    EXPECT_FALSE(bank.Get(bank.Find("char/MoonRune"))->px.empty());
    EXPECT_EQ(bank.PendingFamilies(), waiting - 2);     // a find paints its own picture only
    EXPECT_EQ(bank.Get(bank.Find("BG/Night")), night);  // painted once, where it was
}

// A new scene hands back what was painted on first use; the next use paints the same pixels
// into the same place, and what is painted at start stays.
TEST(Art, ReleasedPicturesComeBackTheSame) {
    ImageBank bank;
    PaintAll(bank);
    const ImageId night = bank.Find("BG/Night"), box = bank.Find("char/Box");
    const ImageId block = bank.Find(LevelBlockNames(3).front());
    const ImageId title = bank.Find("ui/title");
    ASSERT_GE(title, 0);
    const std::vector<std::uint32_t> first = bank.Get(night)->px, firstBlock = bank.Get(block)->px;
    const PixelImage* titleBefore = bank.Get(title);
    const std::vector<std::uint32_t> titlePixels = titleBefore->px;
    const PixelImage* where = bank.Get(night);
    const int families = 8 + int(std::size(kStoryPictureNames));
    EXPECT_EQ(bank.PendingFamilies(), families - 2);
    bank.ReleaseLater();
    EXPECT_EQ(bank.PendingFamilies(), families);
    EXPECT_TRUE(where->px.empty());  // freed, not just forgotten
    EXPECT_EQ(bank.Get(title)->px, titlePixels);
    EXPECT_EQ(bank.Get(night), where);
    EXPECT_EQ(bank.Get(night)->px, first);
    EXPECT_EQ(bank.Get(block)->px, firstBlock);
    EXPECT_FALSE(bank.Get(box)->px.empty());
    bank.ReleaseLater();
    bank.ReleaseLater();  // twice over nothing painted is harmless
    EXPECT_EQ(bank.PendingFamilies(), families);
    EXPECT_EQ(bank.Get(block)->px, firstBlock);
}

// The music is made as it plays: a stretch read in pieces of any length is the stretch read
// at once, and the whole loop keeps nothing but its score.
TEST(Art, MusicReadInPiecesIsTheMusicReadWhole) {
    ClipBank clips;
    SynthAll(clips);
    for (const char* name : {"music/menu", "music/dive"}) {
        SCOPED_TRACE(name);
        const SoundClip* clip = clips.Get(clips.Find(name));
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->samples.empty());
        const std::vector<std::int16_t> whole = clip->All();
        for (std::size_t piece : {std::size_t(1), std::size_t(97), std::size_t(128),
                                  std::size_t(1000), std::size_t(65537)}) {
            // Single samples over the first and last seconds; longer pieces over it all.
            std::vector<std::int16_t> cut(whole);
            const std::size_t second = std::size_t(clip->rate);
            for (std::size_t at = 0; at < cut.size(); at += piece) {
                if (piece == 1 && at == second) at = cut.size() - second;
                std::fill_n(cut.begin() + std::ptrdiff_t(at), std::min(piece, cut.size() - at), 0);
                EXPECT_EQ(clip->Read(at, piece, cut.data() + at), std::min(piece, cut.size() - at));
            }
            EXPECT_EQ(cut, whole) << "pieces of " << piece;
        }
    }
}

// The game names its clips at start and makes them later: the same ids, and the same samples
// as when made at once; until then each is silent.
TEST(Art, ClipsMadeLaterAreTheSameAsClipsMadeAtOnce) {
    ClipBank now, later;
    SynthAll(now);
    SynthLater(later);
    ASSERT_EQ(later.size(), now.size());
    EXPECT_TRUE(later.Pending());
    for (const char* name : {"bubble", "explosion", "music/menu", "music/dive"}) {
        EXPECT_EQ(later.Find(name), now.Find(name)) << name;
        EXPECT_TRUE(later.Get(later.Find(name))->empty()) << name;
    }
    later.MakePending();
    EXPECT_FALSE(later.Pending());
    for (int id = 0; id < int(now.size()); ++id)
        EXPECT_EQ(later.Get(id)->All(), now.Get(id)->All()) << id;
}

}  // namespace
}  // namespace sd::art
