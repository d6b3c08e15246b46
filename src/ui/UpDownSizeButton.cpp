#include "ui/UpDownSizeButton.h"

namespace sw {


void UpDownSizeButton::OnPointerDown(const eng::PointerEvent& e) { (void)e; }
void UpDownSizeButton::OnPointerUp(const eng::PointerEvent& e) { (void)e; }
void UpDownSizeButton::OnPointerExit(const eng::PointerEvent& e) { (void)e; }

}  // namespace sw
