#pragma once

// Selects the standardised cloud API for the question workers and the class
// session's requests; starts true and nothing changes it.
extern bool globalStdznApiReady;
