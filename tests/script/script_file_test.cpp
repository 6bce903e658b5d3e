// Script files: a sound script reads and writes back the same; broken ones
// are refused with the line and the reason; the demo's scripts all read.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "libs/golfsim/script/ScriptFile.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace golfsim::script;

// Checks the reading and writing of script text, in memory and from the demo's folders. One sound
// sample serves two tests: it is read, written and read again, and it is cut at each length to see
// that the parser either reads the piece or gives a reason. A table of broken texts covers the
// refusals, each matched against part of its error message. Parsing goes from text to a ScriptDef
// and writing goes back, so the two must agree on the format.
const char kGood[] = "VOSCRIPT 1\r\n"
                     "# a voice\n"
                     "script announcer commentary\n"
                     "situation BeginHole 0\n"
                     "  say 2 \"Hole {hole}, par {par}.\"\n"
                     "  say 1 \"On to the next.\"\n"
                     "situation EndShot 3\n"
                     "\twhen lie = water\n"
                     "  when yards >= -5\n"
                     "  sound 1 groan\n"
                     "  motion 4 Despair\n"
                     "  replay 1 7\n";

bool Parse(const std::string& text, ScriptDef* out, std::string* error) {
    // The length is passed along with the bytes, so a zero byte inside the text reaches the parser
    // instead of ending the text early.
    return ParseScript(text.data(), text.size(), out, error);
}

TEST(ScriptFile, ReadsAGoodScriptAndWritesItBackTheSame) {
    ScriptDef s;
    std::string error;
    ASSERT_TRUE(Parse(kGood, &s, &error)) << error;
    EXPECT_EQ(s.name, "announcer");
    EXPECT_EQ(s.kind, ScriptKind::Commentary);
    // The counts are asserted before the elements are read, since a shorter list would be indexed
    // past its end.
    ASSERT_EQ(s.situations.size(), 2u);
    EXPECT_EQ(s.situations[0].trigger, Trigger::BeginHole);
    EXPECT_EQ(s.situations[0].responses[0].text, "Hole {hole}, par {par}.");
    EXPECT_EQ(s.situations[0].responses[0].weight, 2);
    const SituationDef& end = s.situations[1];
    EXPECT_EQ(end.group, 3);
    ASSERT_EQ(end.conditions.size(), 2u);
    EXPECT_EQ(end.conditions[0].fact, Fact::Lie);
    EXPECT_EQ(end.conditions[0].value, LIEV_WATER);
    EXPECT_EQ(end.conditions[1].op, Op::Ge);
    EXPECT_EQ(end.conditions[1].value, -5);
    // Responses of different kinds share one list in file order: the sound is 0, the motion 1 and
    // the replay 2. For the replay, 1 is the weight and 7 the number.
    ASSERT_EQ(end.responses.size(), 3u);
    EXPECT_EQ(end.responses[1].kind, ResponseKind::Motion);
    EXPECT_EQ(end.responses[1].text, "Despair");
    EXPECT_EQ(end.responses[2].number, 7);
    // Counts over the whole script: two lines in the first situation and three responses in the
    // second.
    EXPECT_EQ(s.TotalResponses(), 5);

    ScriptDef again;
    ASSERT_TRUE(Parse(WriteScript(s), &again, &error)) << error;
    // Written text is compared with written text, not with the sample, whose comment, tab and
    // mixed line ends need not survive the writing.
    EXPECT_EQ(WriteScript(again), WriteScript(s));
}

TEST(ScriptFile, RefusesBrokenFilesWithTheLineAndTheReason) {
    const std::string head = "VOSCRIPT 1\nscript v commentary\n";
    const std::string sit = "situation BeginHole 0\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The lengths are chosen to meet one limit at a time. With 398 letters the whole line has 406
    // characters, over 400; with 241 it has only 249, so the limit of 240 on the spoken text must
    // refuse it. The zero byte's string is given its length, 23, because it would otherwise end at
    // the zero.
    const Case cases[] = {
        {"empty", "", "empty file"},
        {"comments only", "# nothing\n\n", "empty file"},
        {"another format", "HELLO 1\n", "not a script file"},
        {"a later version", "VOSCRIPT 2\n", "version 2"},
        {"no script statement", "VOSCRIPT 1\n", "no script statement"},
        {"a second script statement", head + "script w crowd\n", "line 3: a second script"},
        {"a bad name", "VOSCRIPT 1\nscript ../etc commentary\n", "bad script name"},
        {"an unknown kind", "VOSCRIPT 1\nscript v poem\n", "unknown script kind"},
        {"a response before any situation", head + "say 1 \"Hi\"\n", "outside a situation"},
        {"an unknown trigger", head + "situation Lunch 0\n", "unknown trigger"},
        {"a group out of range", head + "situation BeginHole 32\n", "bad event group"},
        {"a situation with no response", head + sit + sit + "say 1 \"x\"\n", "line 4: the situation before"},
        {"the last situation with no response", head + sit, "last situation has no response"},
        {"a condition after a response", head + sit + "say 1 \"x\"\nwhen par = 3\n", "before the responses"},
        {"an unknown fact", head + sit + "when mood = 3\nsay 1 \"x\"\n", "unknown fact"},
        {"a lie compared by size", head + sit + "when lie < green\nsay 1 \"x\"\n", "= or != only"},
        {"an unknown lie", head + sit + "when lie = moon\nsay 1 \"x\"\n", "unknown lie"},
        {"a huge number", head + sit + "when par = 99999999\nsay 1 \"x\"\n", "bad number"},
        {"a zero weight", head + sit + "say 0 \"x\"\n", "bad weight"},
        {"an unquoted line", head + sit + "say 1 hello\n", "must be quoted"},
        {"an unclosed quote", head + sit + "say 1 \"hello\n", "broken quotation"},
        {"an unknown placeholder", head + sit + "say 1 \"{score}\"\n", "unknown placeholder"},
        {"a stray brace", head + sit + "say 1 \"a } b\"\n", "without its"},
        {"a control character", head + sit + "say 1 \"a\x01" "b\"\n", "not printable"},
        {"a zero byte", head + std::string("situation BeginHole 0\0\n", 23), "zero byte"},
        {"a bad motion name", head + sit + "motion 1 a/b\n", "bad motion name"},
        {"an unknown statement", head + sit + "dance 1 x\n", "unknown statement"},
        {"a line too long", head + sit + "say 1 \"" + std::string(398, 'a') + "\"\n", "longer than 400"},
        {"a line to say too long", head + sit + "say 1 \"" + std::string(241, 'a') + "\"\n", "longer than 240"},
        {"too many conditions", head + sit + [] {
             std::string s;
             // Nine conditions, one more than the eight allowed.
             for (int i = 0; i < 9; ++i) s += "when par = 3\n";
             return s;
         }() + "say 1 \"x\"\n", "more than 8 conditions"},
        {"a file too large", head + std::string(kMaxFileSize, '#'), "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptDef out;
        // Marks the output before parsing. Many cases break only after a good script statement, so
        // a parser that filled in its result as it went would have overwritten the mark with v.
        out.name = "kept";
        std::string error;
        EXPECT_FALSE(Parse(c.text, &out, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(out.name, "kept") << "a refused file leaves the script as it was";
    }
}

TEST(ScriptFile, EveryCutOfAGoodFileReadsOrIsRefused) {
    const std::string good = kGood;
    int read = 0;
    // Starts with no bytes at all and stops one short of the whole text.
    for (size_t n = 0; n < good.size(); ++n) {
        ScriptDef out;
        std::string error;
        // A copy of exactly n bytes, so that reading past it is caught by the
        // sanitizers.
        std::vector<char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        // For n = 0 the vector's data may be null, so the parser has to accept a null pointer with
        // length 0. A refusal must also say why.
        if (ParseScript(cut.data(), cut.size(), &out, &error))
            ++read;
        else
            EXPECT_FALSE(error.empty());
    }
    // For example, a cut right after the first say line leaves one complete situation and reads; a
    // cut after the second situation's own line leaves it without a response and is refused.
    EXPECT_GT(read, 0) << "a cut at the end of a statement still reads";
}

TEST(ScriptFile, TheDemoScriptsAllRead) {
    const std::string root = std::string(VO_INSTALL_ROOT) + "/Data/Scripts";
    int count = 0;
    for (const std::string folder : {root, root + "/Golfer"}) {
        DIR* dir = opendir(folder.c_str());
        ASSERT_NE(dir, nullptr) << folder;
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            // The length is tested first because size() - 4 is unsigned: for the entry "." it
            // would wrap to a huge position and substr would throw.
            if (name.size() < 4 || name.substr(name.size() - 4) != ".scr") continue;
            ScriptDef s;
            std::string error;
            EXPECT_TRUE(LoadScriptFile((folder + "/" + name).c_str(), &s, &error)) << error;
            EXPECT_EQ(s.name + ".scr", name);
            ++count;
        }
        closedir(dir);
    }
    // Without a minimum the test would pass even if the loop had found no script to read.
    EXPECT_GE(count, 14);
    ScriptDef s;
    std::string error;
    EXPECT_FALSE(LoadScriptFile((root + "/nothing.scr").c_str(), &s, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
