/*
 * Turns a Winsock error number into a short English description for messages and logs. A single
 * switch lists the known codes and their texts; the function keeps no state and needs no call
 * order. 0 gives "No Error", and any number the switch does not list gives "Not a WinSock error".
 */
#include "transport/WSocket/SocketErrors.h"

namespace vantorell::transport {

std::string WSocketErrorDesc(int error) {
    switch (error) {
        // 0 is handled apart from the other codes, so a call made after a success still returns
        // readable text.
        case 0:
            return "No Error";
        // The listed codes run from 10004 to 10071 with gaps, for example 10060 gives "Connection
        // timed out" and 10005 falls to the default.
        case 10004:
            return "Interrupted system call";
        case 10009:
            return "Bad file number";
        case 10013:
            return "Permission denied";
        case 10014:
            return "Bad address";
        case 10022:
            return "Invalid argument";
        case 10024:
            return "Too many open files";
        case 10035:
            return "Operation would block";
        case 10036:
            return "Operation now in progress";
        case 10037:
            return "Operation already in progress";
        case 10038:
            return "Socket operation on non-socket";
        case 10039:
            return "Destination address required";
        case 10040:
            return "Message too long";
        case 10041:
            return "Protocol wrong type for socket";
        case 10042:
            return "Protocol not available";
        case 10043:
            return "Protocol not supported";
        case 10044:
            return "Socket type not supported";
        case 10045:
            return "Operation not supported on socket";
        case 10046:
            return "Protocol family not supported";
        case 10047:
            return "Address family not supported by protocol family";
        case 10048:
            return "Address already in use";
        case 10049:
            return "Address not available";
        case 10050:
            return "Network is down";
        case 10051:
            return "Network is unreachable";
        case 10052:
            return "Network dropped connection on reset";
        case 10053:
            return "Connection aborted";
        case 10054:
            return "Connection reset by peer";
        case 10055:
            return "No buffer space available";
        case 10056:
            return "Socket is already connected";
        case 10057:
            return "Socket is not connected";
        case 10058:
            return "Can't send after socket shutdown";
        case 10059:
            return "Too many references: can't splice";
        case 10060:
            return "Connection timed out";
        case 10061:
            return "Connection refused";
        case 10062:
            return "Too many levels of symbolic links";
        case 10063:
            return "File name too long";
        case 10064:
            return "Host is down";
        case 10065:
            return "No route to host";
        case 10066:
            return "Directory not empty";
        case 10067:
            return "Too many processes";
        case 10068:
            return "Too many users";
        case 10069:
            return "Disc quota exceeded";
        case 10070:
            return "Stale NFS file handle";
        case 10071:
            return "Too many levels of remote in path";
        // The start-up codes begin at 10091: the numbers from 10072 to 10090 are not listed and
        // return the default text.
        case 10091:
            return "Network sub-system is unusable";
        case 10092:
            return "WinSock DLL cannot support this application";
        case 10093:
            return "WinSock not initialized";
        // The 11001 to 11004 group gives the texts of a failed host name lookup, such as "Host not
        // found" for 11001.
        case 11001:
            return "Host not found";
        case 11002:
            return "Non-authoritative host not found";
        case 11003:
            return "Non-recoverable error";
        case 11004:
            return "No Data";
        // Negative numbers, numbers in the gaps and any code above 11004 all return this text,
        // which callers can tell apart from a real description.
        default:
            return "Not a WinSock error";
    }
}

}  // namespace vantorell::transport
