#pragma once
// How many pixels the page's canvas has behind it. The game draws its 540 x 1080 view and the
// renderer scales that to the canvas, so backing pixels past about twice the view buy little
// sharpness while every frame pays for each of them (and a browser that composites in software
// reads the whole canvas back every frame): at a phone's pixel ratio of 3 a canvas of
// 1170 x 2532 drew 9 frames a second under software GL where 540 x 1168 drew 60.
// So the canvas starts with the picture at the view's own size (or the device's pixels, where
// those are fewer), and steps up towards one backing pixel per device pixel, at most twice the
// view, while frames keep the display's pace. A step that makes them slow is taken back, and
// from then on the size only steps down: a device that could not hold the pace once would only
// stutter again.
namespace app {

class BackingStore {
 public:
  struct Size {
    int w = 0;
    int h = 0;
    bool operator==(const Size&) const = default;
  };

  static constexpr double kMaxViewScale = 2.0;  // the picture at most twice the view's pixels
  static constexpr double kStep = 1.25;         // each step up or down, as a factor of the scale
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
  // One frame's interval as the browser paced it; true when the size stepped up or down.
  bool NoteFrame(double intervalMs);
  // The picture's size as a multiple of the view's, before the device's pixels limit it.
  double ViewScale() const { return viewScale_; }
  bool StillRising() const { return rising_; }

 private:
  // Backing pixels per CSS pixel that put the letterboxed picture at `viewScale` times the view.
  double ScaleForView(double viewScale) const;
  bool Apply();
  bool StepTo(double viewScale);
  // The highest view scale there is: twice the view, or the device's own pixels if fewer.
  double CapView() const;

  int viewW_;
  int viewH_;
  double cssW_ = 0, cssH_ = 0, dpr_ = 1;
  double viewScale_ = 1;
  bool rising_ = true;
  double scale_ = 1;
  Size size_;
  int settle_ = kSettleFrames;
  int frames_ = 0;
  double sumMs_ = 0;
};

}  // namespace app
