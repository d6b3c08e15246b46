#pragma once
// Every sound effect of the game. The scene builds one source per entry, in this order, and the
// controller plays them by it; a new sound is one entry here and one row in the scene's table,
// which checks at compile time that it lists every entry in order.
namespace sw {

enum class Sound : int {
  BreakA,      // a block breaks, first variant
  BreakB,      // second variant
  Ambient,     // the loop under everything
  Lose,        // the run is over
  Click,       // a menu button
  BlackBlock,  // a star hit a black block
  Coin,        // a gold block paid a coin
  Throw,       // a star leaves the ninja's hand
  Sink,        // a coloured block sank past the spikes and took a life
  Count
};

constexpr int kSoundCount = static_cast<int>(Sound::Count);

}  // namespace sw
