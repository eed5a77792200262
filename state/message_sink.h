// Where the rules of play report to the player: a message for the alert box and the economy's
// own sounds. The rules only write here; the alert box and the record's behaviour show it, and
// a test can keep what was said without building a widget.
#pragma once

#include <string_view>

namespace sd {

// The sounds a rule asks for besides the alert's own: a sale paid, a delivery landed.
enum class EconomyCue { Coin, Delivery };

class MessageSink {
  public:
    // A titled message; `size` is the box's height factor (the game uses 1 and 2). The last
    // call wins.
    virtual void MakeAlert(std::string_view title, std::string_view message, int size) = 0;
    virtual void Play(EconomyCue) {}

  protected:
    ~MessageSink() = default;
};

}  // namespace sd
