#pragma once

// The instructor's answer in the class-resume prompts.
namespace Decision {
enum DECIDED_t : int {
    DECIDED_RESUME_SESSION = 0,
    DECIDED_START_NEW_SESSION = 1,
    DECIDED_CANCEL = 2,
    DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING = 3,
};
} // namespace Decision
