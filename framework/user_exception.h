#pragma once

// Work the user cancelled. Whoever catches it ends the operation as it does
// on a failure, but with no message: the user knows.
class CUserException
{ };
