#pragma once
// One scene: owns every object, the frame clock, routines, value animations, the physics
// world, the main camera and the platform services. A frame, as the shells drive it:
//
//   input and SDK callbacks (PointerDown/Up/Tap, service polls)
//   Tick(dt):  Update(dt) of every active component in creation order (Start first if due),
//              then routines whose wait is over, then value animations and their callbacks;
//              while paused, only the frame clock moves
//   draw (SceneRenderer), only when somebody looks
//   EndFrame(): routines waiting for the end of the frame
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Camera.h"
#include "engine/InplaceFunction.h"
#include "engine/Physics2D.h"
#include "engine/RoutineScheduler.h"
#include "engine/Sprite.h"
#include "engine/TweenRunner.h"
#include "platform/Platform.h"

namespace eng {

class Component;
class GameObject;
class Image;
class Renderer;
class Scene;

// Builds a fresh object tree under parent and returns its root.
using Template = std::function<GameObject*(Scene& scene, GameObject* parent)>;

class Scene {
 public:
  Scene(Platform platform, int screenWidth, int screenHeight);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Objects. Created active, as the last child of parent (or as a root).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Runs the template, then wakes the new tree's components (if the scene has begun).
  GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);
  // First active object with this name, in creation order.
  GameObject* Find(std::string_view name) const;
  const std::vector<GameObject*>& Roots() const { return roots_; }

  // Awake for every active component, then Start for every active one.
  void Begin();
  // The same a component at a time, for a caller that spreads it over several calls: at least
  // one, then more while `more` says so; true while some remain. Nothing else may run in the
  // scene until it is done.
  bool BeginSome(const std::function<bool()>& more);
  bool Begun() const { return begun_; }
  void Tick(float dt);
  void EndFrame();

  // Input, between frames. Pixels with the origin at the top-left of the screen. Each pointer
  // (a finger on a touch screen, the mouse as pointer 0) holds its own press, so two fingers on
  // two buttons click both; a down beyond kMaxPointers held at once, or from a negative
  // pointer number, is ignored.
  static constexpr int kMaxPointers = 10;
  void PointerDown(Vec2 pixel, int pointer = 0);
  void PointerMove(Vec2 pixel, int pointer = 0);
  void PointerUp(Vec2 pixel, int pointer = 0);
  // Down and up at once, as a scripted tap or a key standing in for a tap.
  void Tap(Vec2 pixel);
  void TapWorld(Vec2 world);
  // The object a press at this pixel reaches: the topmost touch-catching image's, or null
  // (also off the screen).
  GameObject* PressTarget(Vec2 pixel) const;
  // Topmost active image catching touches at this world point, or null.
  Image* HitTest(Vec2 world) const;

  // Seconds of frames stepped, paused or not: the shells' clock (scripts, screenshots).
  double Time() const { return time_; }
  // Seconds of frames stepped while not paused: the clock that routines wait on.
  double GameTime() const { return gameTime_; }
  // Paused, a frame stops the game's clock: no Update, no routine and no value animation runs
  // (and the frame's delta reads 0); input, drawing and button clicks go on.
  void SetPaused(bool paused) { paused_ = paused; }
  // A scene nobody sees (a replay being verified): the frame steps of components that only
  // show things are skipped; their Start still runs. Set before anything is built.
  void SkipLooks() { skipLooks_ = true; }
  // For a frame step that mixes play with what only shows: the showing part may be left out.
  bool LooksSkipped() const { return skipLooks_; }
  bool Paused() const { return paused_; }
  // Runs in every paused frame with the frame's real delta: what must move while the game's
  // clock stands (a resume countdown). One step; setting another replaces it.
  void SetPausedStep(std::function<void(float)> step) { pausedStep_ = std::move(step); }
  float DeltaTime() const { return dt_; }
  uint64_t Frame() const { return frame_; }
  int targetFrameRate = 60;

  Camera& MainCamera() { return camera_; }
  const Camera& MainCamera() const { return camera_; }
  Physics2D& Physics() { return physics_; }
  RoutineScheduler& Routines() { return routines_; }
  TweenRunner& Tweens() { return tweens_; }
  const Platform& platform() const { return platform_; }

  // Sprites made by the game's own art code; owned by the scene, addresses stay valid.
  Sprite* AddSprite(Sprite sprite);
  // The first sprite added under `name`, or null: lets art that several screens show be drawn once.
  const Sprite* FindSprite(const std::string& name) const;
  // Draws the pixels of sprites that wait for them (not those kept until shown) while `more`
  // says there is time for another; true while some still wait. `drawn` is told of each, so
  // that a shell can hand it to the GPU in the same step rather than in the first frame.
  bool DrawSprites(const std::function<bool()>& more, const std::function<void(const Sprite&)>& drawn = nullptr);

  // Renderers in draw order (stable by sortingOrder, then creation).
  void CollectRenderers(std::vector<Renderer*>& out) const;
  void RegisterRenderer(Renderer* r);
  void UnregisterRenderer(Renderer* r);

  // Runs when the scene is torn down, after routines stop: the game clears its statics here.
  void AddTeardown(Callback cb) { teardown_.push_back(std::move(cb)); }

 private:
  friend class GameObject;
  friend class Component;
  void OnComponentAdded(Component* c);
  void ComponentDestroyed() { pruneDue_ = true; }
  void WakeTree(GameObject* root);
  void Awaken(Component* c);
  void StartIfDue(Component* c);
  static bool UpdatesNow(const Component* c);
  void UpdateComponents(float dt);
  void PruneUpdating();
  void Unpark(GameObject* root);
  // The subtree under root just became active (or inactive) in the hierarchy.
  void Activated(GameObject* root);
  void Deactivated(GameObject* root);
  void WakePending();

  Platform platform_;
  Camera camera_;
  Physics2D physics_;
  RoutineScheduler routines_;
  TweenRunner tweens_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;
  // components_ less those known to have no frame step and those of inactive objects, in
  // creation order
  std::vector<Component*> updating_;
  uint32_t nextOrder_ = 0;
  bool walking_ = false;
  bool pruneDue_ = false;  // a component removed, with no frame step, or of an inactive object may be listed
  std::size_t walkAt_ = 0;
  std::size_t walkEnd_ = 0;
  std::vector<Renderer*> renderers_;
  std::deque<Sprite> sprites_;
  std::vector<Callback> teardown_;
  int building_ = 0;
  bool begun_ = false;
  enum class BeginPass { Awake, Start, Done };
  BeginPass beginPass_ = BeginPass::Awake;
  std::size_t beginNext_ = 0;  // the next component of the pass
  double time_ = 0;
  double gameTime_ = 0;
  bool paused_ = false;
  bool skipLooks_ = false;
  std::function<void(float)> pausedStep_;
  float dt_ = 0;
  uint64_t frame_ = 0;
  struct Press {
    static constexpr int kFree = -1;
    int pointer = kFree;
    GameObject* object = nullptr;
    bool inside = false;
  };
  Press* PressOf(int pointer);
  std::array<Press, kMaxPointers> presses_{};
};

}  // namespace eng
