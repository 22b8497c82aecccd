#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Text;
class TextBoxManager;

// Timed subtitles of a video cutscene, read from the dialog file of the current
// language: lines startLine to endLine, each shown whole (a subtitle line has no
// speaker) and faded in and out by the FadeinOut on this object. `timers` holds a
// lead-in and then one display time per line, in seconds of real time, so the game
// stays stopped behind the video. Timers or lines that run out end the subtitles there.
class SubText : public Component {
 public:
  std::vector<float> timers;  // seconds: the lead-in, then one per line
  int32_t startLine = 0;
  int32_t endLine = 0;
  Ref<TextBoxManager> theTextBox;  // the scene's, found at creation or on first use

  // Loads the current language's lines and starts the subtitles (VideoObject.Play).
  void ActivateSubs();
  // Ends them where they are, and hides the text (the video stopped).
  void StopSubs();
  // The right-to-left fix of the shown line, when the current language is Arabic
  // (joined letters in visual order, without vowel marks, Western digits).
  virtual void ArabianFix();

  void Awake() override;

 private:
  Sequence Subtitles();
  void ShowLine(const std::string& line);

  Ref<Text> text_;
  int32_t i = 0;  // the line counter: 1 is the first subtitle
  SequenceHandle running_;
};

}  // namespace fennec
