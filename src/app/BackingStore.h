#pragma once
// How many pixels the page's canvas has behind it. The game draws its 540 x 1080 view and the
// renderer scales that to the canvas, so backing pixels past about twice the view buy little
// sharpness while every frame pays for each of them: at a phone's pixel ratio of 3 a canvas of
// 1170 x 2532 drew 9 frames a second under software GL where 540 x 1168 drew 60. The size is
// one backing pixel per device pixel up to that cap, and steps down towards the view's own
// size while frames come slower than the display's budget. It never steps back up: a device
// that could not hold the budget once would only stutter again.
namespace app {

class BackingStore {
 public:
  struct Size {
    int w = 0;
    int h = 0;
    bool operator==(const Size&) const = default;
  };

  static constexpr double kMaxViewScale = 2.0;  // the picture at most twice the view's pixels
  static constexpr double kStep = 0.8;          // each step down keeps this much of the scale
  static constexpr double kSlowFrameMs = 21.0;  // 60 Hz's 16.7 ms and a quarter
  static constexpr int kWindow = 20;            // frames averaged before a judgement
  static constexpr int kSettleFrames = 30;      // frames ignored after a start or a change
  static constexpr double kIgnoredGapMs = 250;  // a hidden page or a stall is not the renderer

  BackingStore(int viewW, int viewH) : viewW_(viewW), viewH_(viewH) {}

  // The page is cssW x cssH CSS pixels at the device's pixel ratio; true when that changes
  // the backing size.
  bool SetPage(double cssW, double cssH, double dpr);
  Size Current() const { return size_; }
  // Backing pixels per CSS pixel.
  double Scale() const { return scale_; }
  // One frame's interval as the browser paced it; true when the size was stepped down.
  bool NoteFrame(double intervalMs);
  double ViewScaleCap() const { return viewScaleCap_; }

 private:
  // Backing pixels per CSS pixel that put the letterboxed picture at `viewScale` times the view.
  double ScaleForView(double viewScale) const;
  bool Apply();

  int viewW_;
  int viewH_;
  double cssW_ = 0, cssH_ = 0, dpr_ = 1;
  double viewScaleCap_ = kMaxViewScale;
  double scale_ = 1;
  Size size_;
  int settle_ = kSettleFrames;
  int frames_ = 0;
  double sumMs_ = 0;
};

}  // namespace app
