#pragma once
// Per-session parameters of the USB layer. The base interface only passes the
// record on, so it carries nothing yet.

class SessionsParameters
{
public:
    SessionsParameters() = default;
    virtual ~SessionsParameters() = default;
};
