#pragma once
// An answer text as decoded from the base station: UTF-8 bytes. For a key
// press of a remote it is the key's name.

#include <string>

using VoteAnswer = std::string;
