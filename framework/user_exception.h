#pragma once

// Work the user cancelled. Whoever catches it ends the operation as it does
// on a failure, but with no message: the user knows.
class CUserException
{ };

// A file that is not of the document's kind, or that the document refuses
// whole, already reported to the user
// by whoever read it. Nothing was taken from the file: the load fails and
// the document stays as it was.
class WrongFileKindException
{ };
