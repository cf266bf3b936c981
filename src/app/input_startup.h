#pragma once

// Window thread, at start-up: the joystick button masks of every input
// device, the joystick subsystem (pads attached now and any plugged in
// later arrive through the window's events), and the key configuration from
// "user_data\CustomKey.dat" (the defaults when it cannot be read).
void StartInputDevices();
// Window thread, at shut-down (after the game thread has stopped): closes
// every open pad and the joystick subsystem.
void StopInputDevices();
