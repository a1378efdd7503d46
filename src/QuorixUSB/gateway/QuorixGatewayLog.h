#pragma once

// Hands a text to the registered error callback; nothing when none is registered.
void logMessage(const char *text);

// Hands the uploader's credentials state to the registered callback: the HTTP
// status of a refusal, or 0 once the cloud takes a batch again.
void reportUploadCredentials(int status);
