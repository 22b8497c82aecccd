#pragma once

#include "platform/math/vector.h"
#include "platform/tween/tween.h"

namespace fennec {

class CanvasGroup;
class Graphic;

// Tweens of user-interface widgets, started on their engine's TweenSystem with its
// default ease and clock (real time unless set otherwise: panels fade while the game is
// stopped). They end quietly when the widget is destroyed.

// A panel's fade: the group's alpha, 0..1.
Tween TweenAlpha(CanvasGroup& group, float to, float seconds);
// An image's or a text's alpha, its red, green and blue kept as they are each frame.
Tween TweenAlpha(Graphic& graphic, float to, float seconds);
Tween TweenColor(Graphic& graphic, const Color& to, float seconds);

}  // namespace fennec
