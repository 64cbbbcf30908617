#pragma once

// Named edits of the working set: lock, clamp, write, copy to a linked
// partner where that applies. Widgets call these instead of touching bytes.
