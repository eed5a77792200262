// What the device itself offers beyond drawing and sound: a window that can fill the screen (the
// desktop) and a motor that can buzz (a phone). A backend that has neither keeps the defaults,
// and the settings hide the rows it cannot serve.
#pragma once

namespace sd {

class Device {
  public:
    virtual ~Device() = default;
    virtual bool CanFullScreen() const { return false; }
    virtual void SetFullScreen(bool) {}
    virtual bool CanVibrate() const { return false; }
    virtual void Vibrate(int /*milliseconds*/) {}
};

}  // namespace sd
