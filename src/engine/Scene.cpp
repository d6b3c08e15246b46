#include "engine/Scene.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PointerHandler.h"
#include "engine/Renderer.h"

namespace eng {

namespace {

enum class PointerKind { Down, Up, Exit };

// Every handler on the nearest object (self, then ancestors) that has any handler gets the
// event, so a Button and a size effect on one object both see the press.
void DispatchPointer(GameObject* target, PointerKind kind, const PointerEvent& ev) {
  for (GameObject* o = target; o != nullptr; o = o->Parent()) {
    bool handled = false;
    const std::vector<Component*>& list = o->Components();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]->IsActiveAndEnabled()) continue;
      auto* h = dynamic_cast<PointerHandler*>(list[i]);
      if (h == nullptr) continue;
      handled = true;
      if (kind == PointerKind::Down) h->OnPointerDown(ev);
      if (kind == PointerKind::Up) h->OnPointerUp(ev);
      if (kind == PointerKind::Exit) h->OnPointerExit(ev);
    }
    if (handled) return;
  }
}

Button* ButtonFor(GameObject* o) {
  for (; o != nullptr; o = o->Parent()) {
    if (Button* b = o->GetComponent<Button>()) return b;
  }
  return nullptr;
}

}  // namespace

Scene::Scene(Platform platform, int screenWidth, int screenHeight) : platform_(platform) {
  camera_.screenWidth = screenWidth;
  camera_.screenHeight = screenHeight;
}

Scene::~Scene() {
  routines_.StopEverything();
  tweens_.Clear();
  for (Callback& cb : teardown_) {
    if (cb) cb();
  }
  presses_.fill(Press{});
  renderers_.clear();
  physics_.ReleaseAll();
  objects_.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* o = objects_.back().get();
  o->parent_ = parent;
  (parent != nullptr ? parent->children_ : roots_).push_back(o);
  o->RefreshActiveInHierarchy();
  return o;
}

GameObject* Scene::Instantiate(const Template& tmpl, GameObject* parent) {
  if (!tmpl) return nullptr;
  ++building_;
  GameObject* root = tmpl(*this, parent);
  --building_;
  if (building_ == 0 && begun_) WakePending();
  return root;
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->Name() == name && o->ActiveInHierarchy()) return o.get();
  }
  return nullptr;
}

void Scene::Begin() {
  while (BeginSome([] { return true; })) {
  }
}

bool Scene::BeginSome(const std::function<bool()>& more) {
  begun_ = true;
  // Index loops: Awake and Start may create components, which join the same pass.
  do {
    if (beginPass_ == BeginPass::Awake && beginNext_ == components_.size()) {
      beginPass_ = BeginPass::Start;
      beginNext_ = 0;
    }
    if (beginPass_ == BeginPass::Start && beginNext_ == components_.size()) beginPass_ = BeginPass::Done;
    if (beginPass_ == BeginPass::Done) return false;
    Component* c = components_[beginNext_++];
    if (beginPass_ == BeginPass::Start) {
      StartIfDue(c);
    } else if (c->owner_->ActiveInHierarchy()) {
      Awaken(c);
    }
  } while (more());
  return true;
}

void Scene::Tick(float dt) {
  time_ += dt;
  ++frame_;
  dt_ = paused_ ? 0.0f : dt;
  if (paused_) {
    if (pausedStep_) pausedStep_(dt);
    return;
  }
  gameTime_ += dt;
  routines_.BeginFrame(gameTime_, frame_);
  tweens_.BeginFrame();
  physics_.BeginFrame();
  UpdateComponents(dt);
  routines_.ResumeTimed();
  tweens_.Advance(dt);
}

// In creation order. Components created during the frame first update next frame. One whose
// class has no frame step of its own (the base step ran) or that was removed is dropped from
// the list afterwards, and one whose object is inactive is parked until the object is active
// again, so the walk keeps to those with work. The list is pruned only after a frame that can
// have left such a component in it (pruneDue_); until then one is passed over like any
// inactive one.
void Scene::UpdateComponents(float dt) {
  walking_ = true;
  walkEnd_ = updating_.size();
  for (walkAt_ = 0; walkAt_ < walkEnd_; ++walkAt_) {
    Component* c = updating_[walkAt_];
    if (!c->awoken_ || !UpdatesNow(c)) continue;
    if (!c->started_) {
      StartIfDue(c);
      // Start may have put the object or the component out of play.
      if (!UpdatesNow(c)) continue;
    }
    if (skipLooks_ && c->started_ && !c->looksAsked_) {
      // What a class only shows does not change: asked once.
      c->looksAsked_ = true;
      if (c->OnlyShows()) {
        c->noUpdate_ = true;
        pruneDue_ = true;
        continue;
      }
    }
    c->Update(dt);
    if (c->noUpdate_) pruneDue_ = true;
  }
  walking_ = false;
  if (pruneDue_) PruneUpdating();
}

void Scene::PruneUpdating() {
  pruneDue_ = false;
  std::size_t kept = 0;
  for (Component* c : updating_) {
    if (c->destroyed_ || c->noUpdate_) continue;
    if (!c->owner_->activeInHierarchy_) {
      c->parked_ = true;
      continue;
    }
    updating_[kept++] = c;
  }
  updating_.resize(kept);
}

// Back into the list at its creation place. Careful: this may run in the middle of the walk.
// A component placed before the walk's position had its turn already, as it would have had
// inactive; one placed after it is reached this frame, as it would have been.
void Scene::Unpark(GameObject* root) {
  if (!root->activeInHierarchy_) return;
  for (Component* c : root->componentPtrs_) {
    if (!c->parked_) continue;
    c->parked_ = false;
    if (c->destroyed_) continue;
    auto at = std::upper_bound(updating_.begin(), updating_.end(), c->order_,
                               [](uint32_t order, const Component* x) { return order < x->order_; });
    const auto index = static_cast<std::size_t>(at - updating_.begin());
    updating_.insert(at, c);
    if (!walking_) continue;
    if (index <= walkAt_) ++walkAt_;
    if (index <= walkEnd_) ++walkEnd_;
  }
  for (GameObject* child : root->children_) Unpark(child);
}

// IsActiveAndEnabled without the call: this runs for every component every frame.
bool Scene::UpdatesNow(const Component* c) {
  return c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy_;
}

void Scene::EndFrame() {
  if (!paused_) routines_.ResumeEndOfFrame();
}

void Scene::OnComponentAdded(Component* c) {
  c->order_ = nextOrder_++;
  components_.push_back(c);
  updating_.push_back(c);
  pruneDue_ = true;
  if (!begun_ || building_ > 0) return;
  if (c->owner_->ActiveInHierarchy()) Awaken(c);
}

// Catches everything a template built (and anything it activated) in creation order.
void Scene::WakePending() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->awoken_ && !c->destroyed_ && c->owner_->ActiveInHierarchy()) Awaken(c);
  }
}

void Scene::WakeTree(GameObject* root) {
  if (root == nullptr || !root->ActiveInHierarchy()) return;
  const std::size_t n = root->componentPtrs_.size();
  for (std::size_t i = 0; i < n; ++i) Awaken(root->componentPtrs_[i]);
  for (std::size_t i = 0; i < root->children_.size(); ++i) WakeTree(root->children_[i]);
}

void Scene::Awaken(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  c->awoken_ = true;
  c->Awake();
  // Also here, so a renderer whose Awake override skips the base still gets drawn.
  if (auto* r = dynamic_cast<Renderer*>(c)) RegisterRenderer(r);
  if (c->IsActiveAndEnabled()) c->OnEnable();
}

void Scene::StartIfDue(Component* c) {
  if (c->started_ || !c->awoken_ || !c->IsActiveAndEnabled()) return;
  c->started_ = true;
  c->Start();
}

void Scene::Activated(GameObject* root) {
  if (!begun_ || !root->ActiveInHierarchy()) return;
  const std::size_t n = root->componentPtrs_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A callback may have deactivated the object again; stop waking it then.
    if (!root->ActiveInHierarchy()) return;
    Component* c = root->componentPtrs_[i];
    if (!c->awoken_) {
      if (building_ == 0) Awaken(c);
      continue;
    }
    if (c->IsActiveAndEnabled()) c->OnEnable();
  }
  const std::size_t kids = root->children_.size();
  for (std::size_t i = 0; i < kids && i < root->children_.size(); ++i) {
    GameObject* child = root->children_[i];
    if (child->activeSelf_) Activated(child);
  }
}

void Scene::Deactivated(GameObject* root) {
  pruneDue_ = true;
  for (Press& p : presses_) {
    if (p.object == root) p = Press{};
  }
  const std::size_t n = root->componentPtrs_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = root->componentPtrs_[i];
    if (c->awoken_ && c->Enabled()) c->OnDisable();
  }
  routines_.StopAll(root);
  const std::size_t kids = root->children_.size();
  for (std::size_t i = 0; i < kids && i < root->children_.size(); ++i) {
    GameObject* child = root->children_[i];
    if (child->activeSelf_) Deactivated(child);
  }
}

// Press::kFree finds a free slot.
Scene::Press* Scene::PressOf(int pointer) {
  for (Press& p : presses_) {
    if (p.pointer == pointer) return &p;
  }
  return nullptr;
}

// Off the screen nothing is reached: a parked menu or a slid-away button keeps its touch
// catching, but a scripted press or a key aimed at its centre must not fire it. The screen is
// the camera's view, which letterboxing may place inside a larger target.
GameObject* Scene::PressTarget(Vec2 pixel) const {
  const Vec2 p = pixel - camera_.pixelOrigin;
  if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(camera_.screenWidth) ||
      p.y >= static_cast<float>(camera_.screenHeight)) {
    return nullptr;
  }
  const Image* hit = HitTest(camera_.PixelToWorld(pixel));
  return hit != nullptr ? hit->gameObject() : nullptr;
}

void Scene::PointerDown(Vec2 pixel, int pointer) {
  if (pointer < 0) return;
  // A second down from the same pointer (a missed up) starts its press afresh.
  Press* press = PressOf(pointer);
  if (press == nullptr) press = PressOf(Press::kFree);
  if (press == nullptr) return;
  const Vec2 world = camera_.PixelToWorld(pixel);
  GameObject* target = PressTarget(pixel);
  *press = Press{};
  if (target == nullptr) return;
  *press = Press{pointer, target, true};
  DispatchPointer(target, PointerKind::Down, {world});
}

void Scene::PointerMove(Vec2 pixel, int pointer) {
  Press* press = pointer >= 0 ? PressOf(pointer) : nullptr;
  if (press == nullptr || !press->inside) return;
  const Vec2 world = camera_.PixelToWorld(pixel);
  const Image* hit = HitTest(world);
  if (hit != nullptr && hit->gameObject() == press->object) return;
  press->inside = false;
  DispatchPointer(press->object, PointerKind::Exit, {world});
}

void Scene::PointerUp(Vec2 pixel, int pointer) {
  Press* press = pointer >= 0 ? PressOf(pointer) : nullptr;
  if (press == nullptr) return;
  GameObject* target = press->object;
  *press = Press{};
  const Vec2 world = camera_.PixelToWorld(pixel);
  DispatchPointer(target, PointerKind::Up, {world});
  if (PressTarget(pixel) != target) return;
  if (Button* b = ButtonFor(target)) b->Released();
}

void Scene::Tap(Vec2 pixel) {
  PointerDown(pixel);
  PointerUp(pixel);
}

void Scene::TapWorld(Vec2 world) { Tap(camera_.WorldToPixel(world)); }

// The last of the topmost sorting order wins, as that one is drawn last.
Image* Scene::HitTest(Vec2 world) const {
  Image* best = nullptr;
  for (Renderer* r : renderers_) {
    if (best != nullptr && r->sortingOrder < best->sortingOrder) continue;
    Image* img = r->AsImage();
    if (img == nullptr || !img->raycastTarget || !img->IsActiveAndEnabled()) continue;
    if (img->ContainsWorldPoint(world)) best = img;
  }
  return best;
}

Sprite* Scene::AddSprite(Sprite sprite) {
  sprites_.push_back(std::move(sprite));
  return &sprites_.back();
}

bool Scene::DrawSprites(const std::function<bool()>& more, const std::function<void(const Sprite&)>& drawn) {
  for (Sprite& s : sprites_) {
    if (!s.drawOnFirstUse || s.drawnWhenShown) continue;
    if (!more()) return true;
    s.Realize();
    if (drawn) drawn(s);
  }
  return false;
}

const Sprite* Scene::FindSprite(const std::string& name) const {
  for (const Sprite& s : sprites_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Insertion after the last equal order: stable, and unlike std::stable_sort it needs no
// temporary buffer, so a warmed output vector never allocates.
void Scene::CollectRenderers(std::vector<Renderer*>& out) const {
  out.clear();
  for (Renderer* r : renderers_) {
    if (!r->IsActiveAndEnabled()) continue;
    if (out.empty() || out.back()->sortingOrder <= r->sortingOrder) {
      out.push_back(r);
      continue;
    }
    auto at = std::upper_bound(out.begin(), out.end(), r->sortingOrder,
                               [](int order, const Renderer* x) { return order < x->sortingOrder; });
    out.insert(at, r);
  }
}

void Scene::RegisterRenderer(Renderer* r) {
  if (r == nullptr) return;
  for (const Renderer* existing : renderers_) {
    if (existing == r) return;
  }
  renderers_.push_back(r);
}

void Scene::UnregisterRenderer(Renderer* r) {
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    if (renderers_[i] != r) continue;
    renderers_.erase(renderers_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

}  // namespace eng
