// The user-interface toolkit in one include: canvases and rect transforms, graphics, controls,
// bindings, the event system and its handler interfaces.
#pragma once

#include "engine/ui/binding.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
