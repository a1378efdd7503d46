/*
 * Gives the interface's virtual destructor an out-of-line body, so deletion through an
 * ICaptureChooser pointer reaches the implementer.
 */
#include "implementations/ICaptureChooser.h"

ICaptureChooser::~ICaptureChooser() = default;
