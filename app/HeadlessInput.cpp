/*
 * Delivers queued pointer events, then typed text, then backspaces to the interface, and empties
 * each queue so nothing repeats.
 */
#include "app/HeadlessInput.h"

namespace zelkar {

void HeadlessInput::processInput() {
  engine::Input& in = s_.input;
  for (const engine::PointerEvent& e : in.pointerEvents) s_.ui->pointer(e);
  if (!in.typedText.empty()) s_.ui->textInput(in.typedText);
  for (int i = 0; i < in.backspaces; ++i) s_.ui->backspace();
  in.pointerEvents.clear();
  in.typedText.clear();
  in.backspaces = 0;
}

}  // namespace zelkar
