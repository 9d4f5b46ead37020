/*
 * Table-driven tests drive an IPhoneTextEntry through the TextInputRouter and check what the entry
 * ends up holding. Each keyboard call on the router (typeText, backspace, pressReturn, clear)
 * reports whether the newest live entry took the action. The tests then compare the entry's text
 * bytes, its character count and didFinish with the expected values. Each entry is built with the
 * shared queue_ and router_. The last test makes an entry on another thread, so the test thread
 * has to drain queue_ for that entry's main-thread work to run.
 */
#include "platform/ios/iphone_text_entry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ios/main_thread_queue.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

// One keyboard action on the newest field and whether the field took it.
struct Step {
    // Reset calls the entry's own reset rather than the router, so its step keeps the default
    // taken value of true.
    enum Kind { Type, Back, Return, Clear, Reset } kind;
    std::string typed;
    bool taken = true;
};

Step type(const std::string& text, bool taken = true) {
    return {Step::Type, text, taken};
}
Step key(Step::Kind kind, bool taken = true) {
    return {kind, "", taken};
}

// A limit of -1 means no limit. The count is in characters, not bytes, so the e acute case expects
// 1 and emoji plus "a" expects 2. The finished field is the expected didFinish.
struct EditCase {
    const char* name;
    int limit;
    std::vector<Step> steps;
    std::string text;
    unsigned count;
    bool finished;
};

class TextEntryTest : public ::testing::Test {
  protected:
    // The test thread is the queue's main thread: the entry's main-thread work runs at once.
    MainThreadQueue queue_;
    // Keyboard input reaches only the newest live entry. With no entry alive, typeText returns
    // false.
    TextInputRouter router_;
};

TEST_F(TextEntryTest, EditScripts) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // outside the basic plane: two units
    const std::vector<EditCase> cases = {
        {"a fifth character fits a limit of 5, a sixth does not",
         5,
         {type("abcd"), type("e"), type("f", false)},
         "abcde",
         5,
         false},
        {"two pasted into a full field are refused whole",
         5,
         {type("abcde"), type("fg", false)},
         "abcde",
         5,
         false},
        {"two pasted into four characters are refused whole, not cut",
         5,
         {type("abcd"), type("ef", false)},
         "abcd",
         4,
         false},
        {"no limit", -1, {type(std::string(300, 'x'))}, std::string(300, 'x'), 300, false},
        {"after Return typing, clearing and Backspace are refused",
         -1,
         {type("ab"), key(Step::Return), type("c", false), key(Step::Clear, false),
          key(Step::Back, false)},
         "ab",
         2,
         true},
        {"reset takes edits again and the first edit replaces the old text",
         -1,
         {type("ab"), key(Step::Return), key(Step::Reset), type("c")},
         "c",
         1,
         false},
        {"e acute is two bytes and one character", -1, {type("\xC3\xA9")}, "\xC3\xA9", 1, false},
        {"only whole characters are taken from typed bytes",
         -1,
         {type("a\xFF"), type("\xC3", false), type("\xED\xA0\x80", false)},
         "a",
         1,
         false},
        {"the limit counts UTF-16 units",
         3,
         {type(emoji), type("a"), type("b", false)},
         emoji + "a",
         2,
         false},
        {"Backspace takes a whole character",
         -1,
         {type("a\xC3\xA9"), key(Step::Back), key(Step::Back), key(Step::Back, false)},
         "",
         0,
         false},
        {"the clear button empties the text",
         -1,
         {type("abc"), key(Step::Clear), type("d")},
         "d",
         1,
         false},
    };
    // Each case's entry is destroyed at the end of its iteration, so the next case's entry is the
    // router's only live entry.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextEntryParams params;
        params.limit = c.limit;
        // The keyboard with every character on it: these cases are about the limit and edits.
        params.keyboard = KeyboardRules::NumbersAndPunctuation;
        // The entry is bound to router_ from construction on. The steps below therefore reach it
        // without naming it.
        IPhoneTextEntry entry(params, queue_, router_);
        for (const Step& step : c.steps) {
            bool taken = true;
            switch (step.kind) {
                case Step::Type:
                    taken = router_.typeText(step.typed);
                    break;
                case Step::Back:
                    taken = router_.backspace();
                    break;
                case Step::Return:
                    taken = router_.pressReturn();
                    break;
                case Step::Clear:
                    taken = router_.clear();
                    break;
                case Step::Reset:
                    entry.reset();
                    break;
            }
            // The typed text is printed so a failing step can be told apart from the others in the
            // same case.
            EXPECT_EQ(taken, step.taken) << "step typing '" << step.typed << "'";
        }
        // The limit cases show the bytes and the count can part ways: with a limit of 3, the
        // emoji's two UTF-16 units plus "a" fill the limit, so "b" is refused, yet the count is 2.
        EXPECT_EQ(entry.text().bytes(), c.text);
        EXPECT_EQ(entry.text().count(), c.count);
        EXPECT_EQ(entry.didFinish(), c.finished);
    }
}

// Each parameter of an entry, applied to desktop typing as the phone's keyboard would.
TEST_F(TextEntryTest, EveryParameterShapesWhatTheKeyboardTakes) {
    struct ParamCase {
        const char* name;
        // A captureless lambda converts to this plain function pointer. Each case starts from the
        // same defaults and changes only what it names.
        void (*set)(TextEntryParams&);
        std::vector<Step> steps;
        std::string text;
        bool finished;
    };
    using P = TextEntryParams;
    const std::vector<ParamCase> cases = {
        {"Return on an empty field is refused with noReturnOnEmpty",
         [](P& p) { p.noReturnOnEmpty = true; },
         {key(Step::Return, false), type("a"), key(Step::Return)},
         "a",
         true},
        {"without noReturnOnEmpty Return finishes an empty field",
         [](P&) {},
         {key(Step::Return)},
         "",
         true},
        {"after the clear button noReturnOnEmpty refuses Return again",
         [](P& p) { p.noReturnOnEmpty = true; },
         {type("ab"), key(Step::Clear), key(Step::Return, false)},
         "",
         false},
        {"a number pad with all capitals takes only the digit of ab3",
         [](P& p) {
             // The number pad keeps only the digit, and capitalisation has nothing to change on a
             // digit. "ab3" becomes "3", and "x" is refused outright.
             p.keyboard = KeyboardRules::NumberPad;
             p.autocapitalization = 3;
         },
         {type("ab3"), type("x", false)},
         "3",
         false},
        {"the phone pad takes digits, plus, star and hash",
         [](P& p) { p.keyboard = KeyboardRules::PhonePad; },
         {type("+1 (555) *#a")},
         "+1555*#",
         false},
        {"the name phone pad takes names and numbers",
         [](P& p) { p.keyboard = KeyboardRules::NamePhonePad; },
         {type("Ann O'Neil 555_")},
         "Ann O'Neil 555",
         false},
        {"the URL keyboard has no space bar",
         [](P& p) { p.keyboard = KeyboardRules::Url; },
         {type("a b.c/d")},
         "ab.c/d",
         false},
        {"the e-mail keyboard takes ASCII without blanks",
         [](P& p) { p.keyboard = KeyboardRules::Email; },
         {type("me @x.org"), type("\xC3\xA9", false)},
         "me@x.org",
         false},
        {"the ASCII keyboard has no accented letters",
         [](P&) {},
         {type("caf\xC3\xA9")},
         "caf",
         false},
        {"numbers and punctuation reach every character",
         [](P& p) { p.keyboard = KeyboardRules::NumbersAndPunctuation; },
         {type("caf\xC3\xA9 1")},
         "caf\xC3\xA9 1",
         false},
        {"all characters capitalised",
         [](P& p) { p.autocapitalization = 3; },
         {type("ab c"), type("d")},
         "AB CD",
         false},
        {"words capitalised",
         [](P& p) { p.autocapitalization = 1; },
         {type("ninja blade"), type(" x")},
         "Ninja Blade X",
         false},
        {"sentences capitalised",
         [](P& p) { p.autocapitalization = 2; },
         {type("run. jump! and"), type(" slash? yes.so")},
         "Run. Jump! And slash? Yes.so",
         false},
        {"no capitalisation keeps letters as typed", [](P&) {}, {type("aBc")}, "aBc", false},
        {"autocorrection mends a slip as its word ends",
         [](P& p) { p.autocorrection = true; },
         {type("i dont"), type(" know teh"), type(".")},
         "I don't know the.",
         false},
        {"no autocorrection keeps slips", [](P&) {}, {type("i dont ")}, "i dont ", false},
        {"a password is never corrected",
         [](P& p) {
             // The password flag overrides autocorrection, so "i " stays lowercase instead of
             // becoming "I ".
             p.autocorrection = true;
             p.password = true;
         },
         {type("i ")},
         "i ",
         false},
        {"a correction past the limit is refused whole",
         [](P& p) {
             // Trace: "dont" is four characters. The space would end the word and correct it to
             // "don't ", which is six characters, over the limit of 5. That whole edit is refused,
             // so "x" then fits and gives "dontx".
             p.autocorrection = true;
             p.limit = 5;
         },
         {type("dont"), type(" ", false), type("x")},
         "dontx",
         false},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextEntryParams params;
        // No limit is the baseline here, so only a case that sets limit is capped.
        params.limit = -1;
        c.set(params);
        IPhoneTextEntry entry(params, queue_, router_);
        for (const Step& step : c.steps) {
            bool taken = true;
            // Only Type, Return and Clear are handled, since these cases use no other kinds. Any
            // other step would leave taken at true.
            if (step.kind == Step::Type)
                taken = router_.typeText(step.typed);
            else if (step.kind == Step::Return)
                taken = router_.pressReturn();
            else if (step.kind == Step::Clear)
                taken = router_.clear();
            EXPECT_EQ(taken, step.taken) << "step typing '" << step.typed << "'";
        }
        EXPECT_EQ(entry.text().bytes(), c.text);
        EXPECT_EQ(entry.didFinish(), c.finished);
    }
}

// Return key values 0 to 7 map one to one to the names below, and no lookup goes through an entry
// or a router.
TEST(KeyboardRulesTest, KindsNamesAndValuesOutOfRange) {
    struct Case {
        int returnKey;
        const char* name;
    } cases[] = {{0, "return"}, {1, "Go"},     {2, "Join"}, {3, "Next"},
                 {4, "Route"},  {5, "Search"}, {6, "Send"}, {7, "Done"}};
    for (const Case& c : cases) {
        TextEntryParams params;
        params.returnKey = c.returnKey;
        EXPECT_STREQ(KeyboardRules::from(params).returnKeyName(), c.name);
    }
    // LogCapture gathers the log lines written while it lives, so only the warnings from the bad
    // params below are counted.
    test::LogCapture log;
    TextEntryParams bad;
    // Each of the three out-of-range fields falls back on its own (Ascii, 0 and 0) and logs one
    // warning, which is why the count is 3.
    bad.keyboard = 9;
    bad.returnKey = -1;
    bad.autocapitalization = 4;
    const KeyboardRules rules = KeyboardRules::from(bad);
    EXPECT_EQ(rules.keyboard, KeyboardRules::Ascii);
    EXPECT_EQ(rules.returnKey, 0);
    EXPECT_EQ(rules.autocapitalization, 0);
    EXPECT_EQ(log.count("WARNING", "Text entry:"), 3);
}

TEST_F(TextEntryTest, APasswordIsShownAsBullets) {
    TextEntryParams params;
    params.limit = -1;
    params.password = true;
    IPhoneTextEntry entry(params, queue_, router_);
    ASSERT_TRUE(router_.typeText("abc"));
    EXPECT_EQ(entry.text().bytes(), "abc");
    // The phone's secure field shows a dot for each character.
    TextField field(-1, KeyboardRules::from(params));
    field.insert("ab");
    EXPECT_EQ(field.shown(), "\xE2\x80\xA2\xE2\x80\xA2");
    // A field built without rules shows its text unchanged.
    TextField plain(-1);
    plain.insert("ab");
    EXPECT_EQ(plain.shown(), "ab");
}

TEST_F(TextEntryTest, ResetKeepsTheOldTextUntilTheFirstEdit) {
    TextEntryParams params;
    params.limit = 2;
    IPhoneTextEntry entry(params, queue_, router_);
    // With a limit of 2, "ab" fills the field, so the later "cd" could only fit if the field had
    // really been emptied by reset.
    router_.typeText("ab");
    router_.pressReturn();
    entry.reset();
    EXPECT_FALSE(entry.didFinish());
    // After reset the entry is no longer finished but still reports the old text until the next
    // edit replaces it.
    EXPECT_EQ(entry.text().bytes(), "ab");
    // The field itself was emptied: two characters fit the limit again.
    EXPECT_TRUE(router_.typeText("cd"));
    EXPECT_EQ(entry.text().bytes(), "cd");
}

// The newest live entry takes the keyboard; the keyboard's height reaches every one; the host
// hears when the first entry comes and the last one goes.
TEST_F(TextEntryTest, TheNewestEntryTypesAndTheHostKnowsWhenAnyLives) {
    std::vector<bool> activity;
    // The hook records each change in whether any entry is alive. The typeText just below, with no
    // entry yet, is refused and fires nothing.
    router_.setActivityHook([&](bool on) { activity.push_back(on); });
    EXPECT_FALSE(router_.typeText("lost"));
    TextEntryParams params;
    params.limit = -1;
    {
        IPhoneTextEntry first(params, queue_, router_);
        // No keyboard height has been announced yet.
        EXPECT_EQ(first.top(), 0.0f);  // no on-screen keyboard
        {
            IPhoneTextEntry second(params, queue_, router_);
            router_.typeText("2");
            // The announced height reaches every live entry, not just the newest: first reads 216
            // later too.
            router_.announceKeyboardTop(216.0f);
            EXPECT_EQ(second.text().bytes(), "2");
            EXPECT_EQ(second.top(), 216.0f);
        }
        // Once second is destroyed, typing falls back to first, the newest entry still alive.
        router_.typeText("1");
        EXPECT_EQ(first.text().bytes(), "1");
        EXPECT_EQ(first.top(), 216.0f);
        EXPECT_TRUE(router_.active());
    }
    EXPECT_FALSE(router_.active());
    // A second entry arriving or leaving while another lives fires nothing, so there is exactly
    // one true and one false.
    EXPECT_EQ(activity, (std::vector<bool>{true, false}));
}

// An entry made, read, reset and destroyed on another thread: its main-thread work waits for
// the main thread's queue, and its reads see whole texts while the main thread edits.
TEST_F(TextEntryTest, ACallerThreadReadsWhileTheMainThreadEdits) {
    std::atomic<bool> made{false}, done{false}, sawTorn{false};
    std::thread caller([&] {
        TextEntryParams params;
        params.limit = -1;
        params.keyboard = KeyboardRules::NumbersAndPunctuation;  // takes the e acute
        // Construction on this thread posts main-thread work. The test thread's drain loop below
        // must run it, or the test would stall.
        auto entry = std::make_unique<IPhoneTextEntry>(params, queue_, router_);
        made = true;
        // The loop ends only when the main thread presses Return after its 200 edits.
        while (!entry->didFinish()) {
            const UString text = entry->text();
            // The count always belongs to the bytes read with it.
            if (UString(text.bytes()).count() != text.count())
                sawTorn = true;
            (void)entry->top();
        }
        entry->reset();
        EXPECT_FALSE(entry->didFinish());
        entry.reset();  // destroyed on this thread too
        done = true;
    });
    while (!made)
        queue_.drain();
    // Clears fall at i = 49, 99, 149 and 199, so the field is empty when Return comes. Without
    // noReturnOnEmpty, Return still finishes an empty field.
    for (int i = 0; i < 200; ++i) {
        router_.typeText(i % 2 ? "\xC3\xA9" : "a");
        router_.announceKeyboardTop(static_cast<float>(i));
        if (i % 50 == 49)
            router_.clear();
        // Draining after every step runs the caller thread's queued work while edits are still
        // coming.
        queue_.drain();
    }
    router_.pressReturn();
    // The caller's reset and destruction also wait on the queue, so the drain has to go on until
    // done is set.
    while (!done)
        queue_.drain();
    caller.join();
    EXPECT_FALSE(sawTorn);
    EXPECT_FALSE(router_.active());
}

}  // namespace
}  // namespace vosk
