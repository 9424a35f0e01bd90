// The problem-report mail: a mailto link whose subject and body survive any character.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessSystemInfo.h"
#include "services/MailComposer.h"

// Each case pins the exact bytes on the link. A lone LF grows to %0D%0A, while an existing CRLF
// stays one pair instead of gaining a second CR. The two katakana take three UTF-8 bytes each,
// hence six escapes, and the last case passes through untouched.
TEST(MailComposer, PercentEncodesEveryAwkwardCharacterAsUtf8) {
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "a%20b"},
        {"&", "%26"},
        {"?", "%3F"},
        {"#", "%23"},
        {"%", "%25"},
        {"+", "%2B"},
        {"=", "%3D"},
        {"1\n2", "1%0D%0A2"},
        {"1\r\n2", "1%0D%0A2"},
        {"バグ", "%E3%83%90%E3%82%B0"},
        {"A-z_0.9~", "A-z_0.9~"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(percentEncodeMail(in), out) << in;
}

TEST(MailComposer, OpensOneMailtoLinkThroughTheUrlOpener) {
    // An empty body still keeps its "&body=" field, so the link has the same shape for any text.
    EXPECT_EQ(buildMailto("support@example.com", "ホルネアバグ報告", ""),
              "mailto:support@example.com?subject=%E3%83%9B%E3%83%AB%E3%83%8D%E3%82%A2%E3%83%90"
              "%E3%82%B0%E5%A0%B1%E5%91%8A&body=");
    // Anything that is not a plain address could smuggle fields or a second recipient in.
    for (const char* bad : {"", "a@b.c?cc=x@y.z", "a@b.c&body=x", "a b@c.d", "a@b.c\n"})
        EXPECT_EQ(buildMailto(bad, "s", "b"), "") << bad;
    HeadlessSystemInfo sys;
    MailtoComposer mail(sys);
    EXPECT_TRUE(mail.send("support@example.com", "件名", "1 & 2"));
    ASSERT_EQ(sys.openedUrls.size(), 1u);
    // The body's own "&" becomes %26; left bare, it would end the body and begin another field.
    EXPECT_EQ(sys.openedUrls[0],
              "mailto:support@example.com?subject=%E4%BB%B6%E5%90%8D&body=1%20%26%202");
    EXPECT_FALSE(mail.send("x@y.z?cc=evil@z.z", "s", "b"));
    // Still one link: the refused address returned false without reaching the opener.
    EXPECT_EQ(sys.openedUrls.size(), 1u);
}
