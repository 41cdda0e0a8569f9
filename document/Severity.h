#pragma once

// How serious a report to the user is: one scale for the notifications of
// the fields, the balloon hints and the entries of the verification list.
enum class Severity { None = 0, Information = 1, Warning = 2, Error = 3 };
