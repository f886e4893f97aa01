#pragma once
// The game's windows as a type: enough for a header that only passes a window on. Which windows
// there are, and what each is, stands in flow/windows.h, which only the files that name a window
// include, so a window added there rebuilds them and no more.

namespace pekorina {

enum class Win : int;

}  // namespace pekorina
