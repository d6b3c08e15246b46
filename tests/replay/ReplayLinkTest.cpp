// A replay's link reads back to its bytes in every form a player may paste, and text that holds
// none reads as nothing.
#include "replay/ReplayLink.h"

#include <gtest/gtest.h>

#include "replay/Base64Url.h"

namespace {

// Too short to be a whole replay: links carry bytes without decoding them. The 255 encodes to an
// underscore, so the URL-safe alphabet is used too.
const std::vector<uint8_t> kBytes = {'S', 'W', 'R', 'P', 1, 0, 255, 7, 42};

TEST(ReplayLink, IsTheFragmentOfThePageBesideTheGivenAddress) {
  const std::string text = replay::Base64Url::Encode(kBytes);
  // A trailing slash is not doubled, a missing one is added, and an empty address gives a relative
  // link.
  EXPECT_EQ(replay::ReplayLink::Make(kBytes, "https://example.org/game/"), "https://example.org/game/index.html#replay=" + text);
  EXPECT_EQ(replay::ReplayLink::Make(kBytes, "http://127.0.0.1:8787"), "http://127.0.0.1:8787/index.html#replay=" + text);
  EXPECT_EQ(replay::ReplayLink::Make(kBytes, ""), "index.html#replay=" + text);
}

// Surrounding whitespace and further fragment parameters are dropped, and the bare text is enough.
// The same text under another fragment name or in the query is not accepted, nor is an empty
// value.
TEST(ReplayLink, ReadsEveryFormBackAndNothingFromTextWithoutOne) {
  const std::string text = replay::Base64Url::Encode(kBytes);
  const struct {
    std::string in;
    bool found;
  } cases[] = {
      {replay::ReplayLink::Make(kBytes, "https://example.org/"), true},
      {"  index.html#replay=" + text + "\n", true},
      {"#replay=" + text + "&speed=2", true},
      {"replay=" + text, true},
      {text, true},
      {"https://example.org/index.html#other=" + text, false},
      {"https://example.org/index.html?replay=" + text, false},
      {"#replay=", false},
      {"", false},
      {"not a replay at all", false},
  };
  for (const auto& c : cases) {
    const auto bytes = replay::ReplayLink::Read(c.in);
    EXPECT_EQ(bytes.has_value(), c.found) << c.in;
    // A wrong found flag is already reported above; this guard keeps an empty result from being
    // dereferenced.
    if (bytes && c.found) {
      EXPECT_EQ(*bytes, kBytes) << c.in;
    }
  }
}

}  // namespace
