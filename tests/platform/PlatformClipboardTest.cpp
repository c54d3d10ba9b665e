/*
 * Checks how private binary data travels over a text clipboard: it is encoded as Base64 behind a
 * marker and decoded by whoever pastes it. FakeSystemClipboard stands for the system's text, so
 * two PrivateClipboard objects on one fake behave like two running programs. The last test takes
 * the same path through Platform and needs a display.
 */
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/os/Clipboard.h"

using ostra::os::ClipboardText;
using ostra::os::DecodeBase64;
using ostra::os::EncodeBase64;
using ostra::os::PrivateClipboard;

namespace {

// A system clipboard shared by the "instances" of one test.
struct FakeSystemClipboard {
    std::optional<std::string> text;
    // The callbacks point back to this object, so it must outlive the clipboards built on it; the
    // tests declare it first for that reason.
    ClipboardText Access()
    {
        return {[this] { return text; }, [this](const std::string& value) { text = value; }, nullptr};
    }
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

} // namespace

TEST(PlatformClipboardBase64, EveryLengthAndByteValueRoundTrips)
{
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<uint8_t>(i));
    // Growing prefixes cover each remainder of the length divided by 3, and so endings with no,
    // one and two = signs. The longest prefix holds all 256 byte values.
    for (size_t length = 0; length <= all.size(); ++length) {
        std::vector<uint8_t> bytes(all.begin(), all.begin() + static_cast<long>(length));
        std::string text = EncodeBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(DecodeBase64(text), bytes) << length;
    }
    EXPECT_EQ(EncodeBase64(Bytes({'M', 'a', 'n'})), "TWFu");
    EXPECT_EQ(EncodeBase64(Bytes({'M'})), "TQ==");
}

TEST(PlatformClipboardBase64, DamagedTextIsRefused)
{
    // In turn: length not a multiple of 4, padding in the middle, too much padding, data after
    // padding, a space, and a character outside the alphabet.
    for (const char* text : {"TWF", "TW=u", "T===", "TQ==TWFu", "TW u", "TWF*"})
        EXPECT_FALSE(DecodeBase64(text).has_value()) << text;
}

TEST(PlatformClipboard, AnotherInstanceReadsTheDataThroughTheSystemClipboard)
{
    FakeSystemClipboard system;
    PrivateClipboard copying(system.Access()), pasting(system.Access());
    auto blob = Bytes({0, 1, 2, 250, 255, 7});
    copying.Set(blob);
    ASSERT_TRUE(system.text.has_value());
    // rfind with position 0 tries just the start of the text, so this is a prefix test.
    EXPECT_EQ(system.text->rfind("OstraStudio-clipboard:", 0), 0u);
    // This object never had Set called on it, so the bytes must come from decoding the shared
    // text.
    EXPECT_EQ(pasting.Get(1024), blob);
    EXPECT_EQ(copying.Get(1024), blob);
}

TEST(PlatformClipboard, ReadingStopsAtTheMaximumSize)
{
    FakeSystemClipboard system;
    PrivateClipboard copying(system.Access()), pasting(system.Access());
    copying.Set(Bytes({1, 2, 3, 4, 5}));
    // Longer data is cut to the first bytes instead of being refused, both for the copying object
    // and for the one that decodes.
    EXPECT_EQ(copying.Get(3), Bytes({1, 2, 3}));
    EXPECT_EQ(pasting.Get(3), Bytes({1, 2, 3}));
    EXPECT_EQ(pasting.Get(0), Bytes({}));
}

TEST(PlatformClipboard, EmptyDataIsAnEmptyBlockNotNothing)
{
    FakeSystemClipboard system;
    PrivateClipboard clipboard(system.Access());
    clipboard.Set({});
    auto read = clipboard.Get(100);
    // An empty block and "nothing there" are different answers, so has_value is checked before the
    // size.
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->empty());
}

TEST(PlatformClipboard, OtherTextOnTheSystemClipboardHidesOurData)
{
    FakeSystemClipboard system;
    PrivateClipboard clipboard(system.Access());
    EXPECT_FALSE(clipboard.Get(100).has_value()) << "nothing copied yet";
    clipboard.Set(Bytes({1, 2, 3}));
    // The object was given 1, 2, 3 itself, but foreign text on the system clipboard means that
    // copy is out of date and must not be pasted.
    system.text = "some text copied in another program";
    EXPECT_FALSE(clipboard.Get(100).has_value());
    // The right marker is not enough: the rest must decode as well.
    system.text = std::string("OstraStudio-clipboard:") + "not base64!";
    EXPECT_FALSE(clipboard.Get(100).has_value());
    system.text.reset();
    EXPECT_FALSE(clipboard.Get(100).has_value());
}

TEST(PlatformClipboard, WithoutASystemClipboardTheProcessCopyIsUsed)
{
    PrivateClipboard clipboard(ClipboardText{});
    EXPECT_FALSE(clipboard.Get(100).has_value());
    clipboard.Set(Bytes({9, 8, 7}));
    EXPECT_EQ(clipboard.Get(100), Bytes({9, 8, 7}));
}

// The real system clipboard of the test display, through GLFW.
TEST(WindowClipboard, PrivateDataAndTextShareTheSystemClipboard)
{
    ASSERT_TRUE(ostra::Platform::InitializeDesktop(false));
    auto blob = Bytes({0x4f, 0x00, 0xff, 0x10});
    ostra::Platform::SetClipboardData(blob);
    auto text = ostra::Platform::GetClipboardString();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "OstraStudio-clipboard:" + EncodeBase64(blob));
    EXPECT_EQ(ostra::Platform::GetClipboardData(100), blob);

    ostra::Platform::SetClipboardString("plain words");
    EXPECT_EQ(ostra::Platform::GetClipboardString(), "plain words");
    EXPECT_FALSE(ostra::Platform::GetClipboardData(100).has_value());
    ostra::Platform::ClearClipboardString();
    // value_or would turn a missing text into "none", so this shows that clearing leaves an empty
    // text in place.
    EXPECT_EQ(ostra::Platform::GetClipboardString().value_or("none"), "");
    ostra::Platform::ShutdownDesktop();
}
