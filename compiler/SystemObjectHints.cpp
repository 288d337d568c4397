// The hint rows of the system objects: which objects each board documents,
// in the order of its Objects list, and what each object holds. A row's text
// is TYPE, colon, blank, description; an object that the board indexes
// (entries NAME[..] and no plain NAME) reads TYPE ARRAY[n], with n the number
// of its indexed entries on that board.
#include "compiler/BuiltinTables.h"
#include "compiler/NameIndex.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One documented system object. BuildObjectInfos turns Type and Description into the row text
// "Type: Description", or "Type ARRAY[n]: Description" when the board indexes the object. Name is
// only the lookup key for the board lists below; the name that is shown comes from the board
// list's own string.
struct ObjectHint {
    const char* Name; // matched without regard to case
    // The type word that opens the hint text, before any " ARRAY[n]" and before the ": "
    // separator. For example, "UINT" becomes "UINT: ..." for a plain object.
    const char* Type;
    // The free text after ": ". One row serves every board whose list names the object, so a board
    // gets this same wording and can differ only in the ARRAY count.
    const char* Description;
};

// The single table that all three board lists look up. A row's position is the index that
// HintsOfRows stores in an int16_t, so the table must stay below 32768 rows. A lookup stops at the
// first row whose name matches, so a later row with the same name in any case would never be read.
// The order here does not set the output order; the board lists do.
constexpr ObjectHint kObjectHints[] = {
    {"Display_Value", "USINT", "Value of 7 segment display"},
    {"Task_Current", "USINT", "Number of the task that is currently in execution"},
    {"Task_Switch_Enable", "BOOL", "Enables the switch between the tasks of the user program"},
    {"Data_Stack_Pointer", "USINT", "Number of the elements that are allocated in the Data Stack"},
    {"Data_Stack_Dint", "DINT", "Access the elements that are allocated in DINT Data Stack"},
    {"Data_Stack_Real", "REAL", "Access the elements that are allocated in REAL Data Stack"},
    {"CANopen_SDO_Ch0_Status", "UINT", "Status of the last SDO communication on CANopen channel 0"},
    {"CANopen_SDO_Ch1_Status", "UINT", "Status of the last SDO communication on CANopen channel 1"},
    {"CANopen_SDO_Timeout", "UINT", "Timeout for SDO communications"},
    {"CANopen_Rx_EMCY_Ch0_Status", "DINT", "Bit map of the nodes that sent an emergency message on CANopen channel 0"},
    {"CANopen_Rx_EMCY_Ch1_Status", "DINT", "Bit map of the nodes that sent an emergency message on CANopen channel 1"},
    {"CANopen_Rx_PDO_Ch0_Status", "DINT", "Bit map of the receive PDOs refreshed on CANopen channel 0"},
    {"CANopen_Rx_PDO_Ch1_Status", "DINT", "Bit map of the receive PDOs refreshed on CANopen channel 1"},
    {"CANopen_Event_Ch0", "UINT", "Last event of the CANopen master on channel 0"},
    {"CANopen_Event_Ch1", "UINT", "Last event of the CANopen master on channel 1"},
    {"CANopen_NMM_Nodes_Ch0_Status", "DINT", "Bit map of the guarded nodes that answer on CANopen channel 0"},
    {"CANopen_NMM_Nodes_Ch1_Status", "DINT", "Bit map of the guarded nodes that answer on CANopen channel 1"},
    {"CANopen_NMM_Nodes_Ch0_Event", "DINT", "Bit map of the guarded nodes whose state changed on CANopen channel 0"},
    {"CANopen_NMM_Nodes_Ch1_Event", "DINT", "Bit map of the guarded nodes whose state changed on CANopen channel 1"},
    {"CANopen_NMM_Nodes_Ch0_BootUp", "DINT", "Bit map of the nodes that sent a boot-up message on CANopen channel 0"},
    {"CANopen_NMM_Nodes_Ch1_BootUp", "DINT", "Bit map of the nodes that sent a boot-up message on CANopen channel 1"},
    {"Exp_Config", "UINT", "Configuration of the expansion board"},
    {"Exp_Version", "UINT", "Firmware version of the expansion board"},
    {"Io_Link", "DINT", "Process data of the IO-Link port"},
    {"Io_Link_Status", "UINT", "Status of the IO-Link port"},
    {"Timer", "DINT", "Timers of the user program, counting in milliseconds"},
    {"Version", "UINT", "Firmware version of the board"},
    {"Prog_Info", "UINT", "Information word of the user program in flash"},
    {"Error_Code", "UINT", "Code of the last error of the user program"},
    {"Error_Line", "UINT", "Program address of the statement that caused the last error"},
    {"Filename", "STRING", "Name of the user program in flash"},
    {"Dips", "USINT", "State of the DIP switches, one bit per switch"},
    {"Dip", "BOOL", "State of one DIP switch"},
    {"Edge_Inputs_Priority", "USINT", "Priority of the input edge interrupts"},
    {"Level_Inputs_Priority", "USINT", "Priority of the input level interrupts"},
    {"Timers_Priority", "USINT", "Priority of the timer interrupts"},
    {"Variables_Priority", "USINT", "Priority of the user variable interrupts"},
    {"Stack_Pointer", "USINT", "Number of the return addresses on the call stack"},
    {"System_Code", "UINT", "Code that identifies the board type"},
    {"Program_Priority", "USINT", "Priority of the main user program"},
    {"Time", "DINT", "Milliseconds since the board started"},
    {"Random", "UINT", "Pseudo-random number, new at every read"},
    {"Error_Register", "UINT", "Error register of the system, one bit per error class"},
    {"System_Priority", "USINT", "Priority of the system interrupts"},
    {"B1_Digital_Inputs", "UINT", "State of the digital inputs of bank 1, one bit per input"},
    {"B1_Digital_Inputs_Mask", "UINT", "Mask of the digital inputs of bank 1 that the program uses"},
    {"B1_Digital_Outputs", "UINT", "State of the digital outputs of bank 1, one bit per output"},
    {"B1_Digital_In", "BOOL", "State of one digital input of bank 1"},
    {"B1_Digital_Out", "BOOL", "State of one digital output of bank 1"},
    {"B0_Digital_Inputs", "UINT", "State of the digital inputs of bank 0, one bit per input"},
    {"B0_Digital_Inputs_Mask", "UINT", "Mask of the digital inputs of bank 0 that the program uses"},
    {"B0_Digital_Outputs", "UINT", "State of the digital outputs of bank 0, one bit per output"},
    {"B0_Digital_In", "BOOL", "State of one digital input of bank 0"},
    {"B0_Digital_Out", "BOOL", "State of one digital output of bank 0"},
    {"NMM_Nodes_Number", "USINT", "Number of the nodes guarded by the network management master"},
    {"NMM_Nodes_Timeout", "UINT", "Guarding timeout of the network management master in milliseconds"},
    {"NMM_Nodes_Check", "BOOL", "Starts the check of the guarded nodes"},
    {"Store_Parameters", "BOOL", "Stores the board parameters in non-volatile memory"},
    {"Restore_Parameters", "BOOL", "Restores the default board parameters"},
    {"B0_Digital_In_Filter", "UINT", "Filter time of one digital input of bank 0 in milliseconds"},
    {"B1_Digital_In_Filter", "UINT", "Filter time of one digital input of bank 1 in milliseconds"},
    {"B0_Digital_In_Rising_Edge", "BOOL", "Rising edge detected on one digital input of bank 0"},
    {"B1_Digital_In_Rising_Edge", "BOOL", "Rising edge detected on one digital input of bank 1"},
    {"B0_Digital_In_Falling_Edge", "BOOL", "Falling edge detected on one digital input of bank 0"},
    {"B1_Digital_In_Falling_Edge", "BOOL", "Falling edge detected on one digital input of bank 1"},
    {"B0_Digital_Inputs_Simulated", "UINT", "Digital inputs of bank 0 as seen by the program, simulation included"},
    {"B1_Digital_Inputs_Simulated", "UINT", "Digital inputs of bank 1 as seen by the program, simulation included"},
    {"B0_Digital_Inputs_Simulated_Mask", "UINT", "Mask of the digital inputs of bank 0 that are simulated"},
    {"B1_Digital_Inputs_Simulated_Mask", "UINT", "Mask of the digital inputs of bank 1 that are simulated"},
    {"B0_Digital_Inputs_Simulated_Image", "UINT", "Simulated state of the digital inputs of bank 0"},
    {"B1_Digital_Inputs_Simulated_Image", "UINT", "Simulated state of the digital inputs of bank 1"},
    {"B0_Digital_Inputs_Rising_Edge", "UINT", "Rising edges detected on the digital inputs of bank 0, one bit per input"},
    {"B1_Digital_Inputs_Rising_Edge", "UINT", "Rising edges detected on the digital inputs of bank 1, one bit per input"},
    {"B0_Digital_Inputs_Falling_Edge", "UINT", "Falling edges detected on the digital inputs of bank 0, one bit per input"},
    {"B1_Digital_Inputs_Falling_Edge", "UINT", "Falling edges detected on the digital inputs of bank 1, one bit per input"},
    {"Encoder_Actual_Value", "DINT", "Actual count of the encoder input"},
    {"Counter_Config", "UINT", "Configuration of the encoder counter input"},
    {"Aux_Counter", "DINT", "Actual count of the auxiliary counter"},
    {"Aux_Frequency", "DINT", "Frequency measured on the auxiliary counter input in Hz"},
    {"Encoder_Multiplier", "USINT", "Count multiplier of the encoder input (1, 2 or 4)"},
    {"Encoder_Zero_Enable", "BOOL", "Resets the encoder count at the zero pulse"},
    {"Cam_BOS_Adjust_Enable", "BOOL", "Enables the begin-of-sheet adjustment of the cam"},
    {"Cam_BOS_Adjust_Speed", "DINT", "Speed of the begin-of-sheet adjustment"},
    {"Cam_BOS_Adjust_Start_Address", "UINT", "Array address of the begin-of-sheet adjustment table"},
    {"Cam_BOS_Adjust_Factor", "REAL", "Correction factor of the begin-of-sheet adjustment"},
    {"Cam_BOS_Check_Rotation", "UINT", "Number of rotations between two begin-of-sheet checks"},
    {"Cam_Generation_Frequency", "DINT", "Output frequency of the cam generator in Hz"},
    {"Cam_Generation_Enable", "BOOL", "Enables the cam generator"},
    {"Cam_Selected", "USINT", "Number of the cam table in use"},
    {"Cam_Num_Devices", "USINT", "Number of the devices driven by the cam generator"},
    {"Cam_Switch_By_Input_Enable", "BOOL", "Enables the switch of the cam table by an input"},
    {"Cam_Switch_By_Input_Detected", "BOOL", "Set when the input switched the cam table"},
    {"Cam_Switch_Input_Level", "BOOL", "Input level that switches the cam table"},
    {"Cam_Switch_Input", "USINT", "Number of the input that switches the cam table"},
    {"Cam_Factor", "REAL", "Scale factor between master and cam position"},
    {"Cam_Table_Index", "UINT", "Array index of the first point of a cam table"},
    {"Cam_Table_Size", "UINT", "Number of the points of a cam table"},
    {"Cam_Encoder_Min_BOS_Adjust", "DINT", "Lowest encoder position of the begin-of-sheet adjustment window"},
    {"Cam_Encoder_Max_BOS_Adjust", "DINT", "Highest encoder position of the begin-of-sheet adjustment window"},
    {"Cam_Encoder_Min_Switch", "DINT", "Lowest encoder position at which the cam table may switch"},
    {"Cam_Encoder_Max_Switch", "DINT", "Highest encoder position at which the cam table may switch"},
    {"Cam_Encoder_Min_Homing", "DINT", "Lowest encoder position of the homing window"},
    {"Cam_Encoder_Max_Homing", "DINT", "Highest encoder position of the homing window"},
    {"Cam_Encoder_Min_BOS_Check", "DINT", "Lowest encoder position of the begin-of-sheet check window"},
    {"Cam_Encoder_Min_BOS_PreCheck", "DINT", "Lowest encoder position of the begin-of-sheet pre-check window"},
    {"Cam_Encoder_Max_BOS_Check", "DINT", "Highest encoder position of the begin-of-sheet check window"},
    {"Cam_Force_Homing", "BOOL", "Forces a new homing of the cam"},
    {"Cam_Homing_Offset", "DINT", "Homing offset of one cam table"},
    {"Morvan_IPS", "UINT", "Instructions of the user program executed per second"},
    {"Cam_Encoder_Min_Nick_Find", "DINT", "Lowest encoder position of the nick search window"},
    {"Cam_Encoder_Min_Nick_Find2", "DINT", "Lowest encoder position of the second nick search window"},
    {"Cam_Encoder_Max_Nick_Find", "DINT", "Highest encoder position of the nick search window"},
    {"Cam_Encoder_Max_Nick_Find2", "DINT", "Highest encoder position of the second nick search window"},
    {"Cam_Force_Nick_Find", "BOOL", "Forces a new nick search"},
    {"Encoder_Zero_Offset", "DINT", "Encoder count loaded at the zero pulse"},
    {"Cam_Encoder_Min_Orientation", "DINT", "Lowest encoder position of the orientation window"},
    {"Cam_Encoder_Max_Orientation", "DINT", "Highest encoder position of the orientation window"},
    {"Cam_Force_Orientation", "BOOL", "Forces a new orientation"},
    {"Cam_Orientation_Input", "USINT", "Number of the orientation sensor input"},
    {"Cam_Orientation_Input_Level", "BOOL", "Active level of the orientation sensor input"},
    {"Modbus_Master_Timeout", "UINT", "Reply timeout of the Modbus master in milliseconds"},
    {"Modbus_Master_Tx_Counter", "DINT", "Number of the requests sent by the Modbus master"},
    {"Modbus_Master_Errors_Counter", "DINT", "Number of the failed requests of the Modbus master"},
    {"Modbus_Master_Nodes_Status", "DINT", "Bit map of the Modbus slaves that answer"},
    {"Analog_In", "UINT", "Value of one analog input"},
    {"Analog_Out", "UINT", "Value of one analog output"},
    {"ClockOut_Velocity", "DINT", "Target frequency of the clock output in Hz"},
    {"ClockOut_Velocity_Actual_Value", "DINT", "Actual frequency of the clock output in Hz"},
    {"ClockOut_Acceleration", "DINT", "Acceleration of the clock output in Hz per second"},
    {"Date_Year", "UINT", "Year of the board clock"},
    {"Date_Month", "USINT", "Month of the board clock"},
    {"Date_Day", "USINT", "Day of the board clock"},
    {"Time_Hour", "USINT", "Hour of the board clock"},
    {"Time_Minute", "USINT", "Minute of the board clock"},
    {"Time_Second", "USINT", "Second of the board clock"},
    {"Date_Time_Control", "USINT", "Command of the board clock (read or set the date and time)"},
    {"Date_Time_Status", "USINT", "Status of the board clock"},
    {"Profibus_Refresh_Enable", "BOOL", "Enables the refresh of the Profibus data areas"},
    {"Profibus_Status", "UINT", "Status of the Profibus interface"},
    {"CANopen_Baudrate", "USINT", "Baud rate code of the CANopen interface"},
    {"EtherCAT_ALStatus_Code", "UINT", "AL status code of the EtherCAT interface"},
    {"Cam_Orientation_Input2", "USINT", "Number of the second orientation sensor input"},
    {"Cam_Orientation_Input2_Level", "BOOL", "Active level of the second orientation sensor input"},
    {"Cam_Orientation_Input3", "USINT", "Number of the third orientation sensor input"},
    {"Cam_Orientation_Input3_Level", "BOOL", "Active level of the third orientation sensor input"},
    {"Cam_Orientation_Type", "USINT", "Kind of orientation in use"},
    {"Cam_Encoder_Min_Orientation2", "DINT", "Lowest encoder position of the second orientation window"},
    {"Cam_Encoder_Max_Orientation2", "DINT", "Highest encoder position of the second orientation window"},
    {"Cam_Encoder_Min_Orientation3", "DINT", "Lowest encoder position of the third orientation window"},
    {"Cam_Encoder_Max_Orientation3", "DINT", "Highest encoder position of the third orientation window"},
    {"Cam_Orientation_Dynamic_Shift", "DINT", "Position shift of the orientation at speed"},
    {"Ethernet_IP_Address", "DINT", "IP address of the Ethernet interface"},
    {"Ethernet_IP_Netmask", "DINT", "Network mask of the Ethernet interface"},
    {"Ethernet_IP_Gateway", "DINT", "Gateway address of the Ethernet interface"},
    {"Ethernet_MAC_Address", "UINT", "MAC address of the Ethernet interface, two bytes per element"},
    {"ProfiNET_IP_Address", "DINT", "IP address of the ProfiNET interface"},
    {"ProfiNET_MAC_Address", "UINT", "MAC address of the ProfiNET interface, two bytes per element"},
    {"ProfiNET_Exp_Product_Code", "UINT", "Product code of the ProfiNET expansion"},
    {"ProfiNET_Exp_Software_Version", "UINT", "Software version of the ProfiNET expansion"},
    {"ProfiNET_Update_Time", "UINT", "Update time of the ProfiNET data in milliseconds"},
    {"ROT_Enable", "BOOL", "Enables the carousel trigger feature"},
    {"ROT_N_Plates", "USINT", "Number of the plates of the carousel"},
    {"ROT_N_Trigger", "USINT", "Number of the trigger positions of the carousel"},
    {"ROT_Encoder_PPR", "DINT", "Encoder pulses per carousel revolution"},
    {"ROT_Encoder_Position_No_Offset", "DINT", "Contains the encoder position with no offset of carousel trigger feature"},
    {"ROT_Encoder_Product_Sensor_Min_Pos", "DINT", "Lowest encoder position at which the product sensor is read"},
    {"ROT_Encoder_Product_Sensor_Max_Pos", "DINT", "Highest encoder position at which the product sensor is read"},
    {"ROT_Plates_Status", "UINT", "Status of one carousel plate"},
    {"ROT_Encoder_Plate_Position", "DINT", "Encoder position of one carousel plate"},
    {"ROT_Encoder_Trigger_Position", "DINT", "Encoder position of one trigger output"},
    {"ROT_Shift_Register_Product_Sensor", "DINT", "Shift register of the product sensor readings"},
    {"ROT_Shift_Register_Product_Sensor_Buffer", "DINT", "Buffered copy of the product sensor shift register"},
    {"ROT_Status", "UINT", "Status of the carousel trigger feature"},
    {"TCP_Server_IP_Address", "DINT", "IP address of the TCP server the board connects to"},
    {"TCP_Server_Port", "UINT", "Port of the TCP server the board connects to"},
    {"TCP_Client_Port", "UINT", "Local port of the board's TCP client"},
    {"TCP_Client_Command", "USINT", "Command of the board's TCP client (connect, send, close)"},
    {"TCP_Client_LastError", "UINT", "Last error of the board's TCP client"},
    {"TCP_Client_Status", "USINT", "Connection status of the board's TCP client"},
    {"Position_Actual_Value", "DINT", "Actual position of a motor in steps"},
    {"Motor_Running", "BOOL", "Set while a motor is moving"},
    {"Min_Current", "UINT", "Current of a motor at standstill in mA"},
    {"Max_Current", "UINT", "Current of a motor while running in mA"},
    {"Boost_Current", "UINT", "Current of a motor while accelerating in mA"},
    {"Current_Actual_Value", "UINT", "Actual current of a motor in mA"},
    {"Time_Rwc", "UINT", "Time from the end of a move to the standstill current in milliseconds"},
    {"Min_Profile_Velocity", "DINT", "Start velocity of a motor in Hz"},
    {"Max_Profile_Velocity", "DINT", "Highest velocity of a motor in Hz"},
    {"Profile_Acceleration", "DINT", "Acceleration of a motor in Hz per second"},
    {"Profile_Deceleration", "DINT", "Deceleration of a motor in Hz per second"},
    {"Freq_Full_Step", "DINT", "Velocity of a motor above which it runs in full step"},
    {"Motor_Steps", "UINT", "Steps per revolution of a motor"},
    {"Wave_Current", "UINT", "Current wave form of a motor"},
    {"Profile_Velocity", "DINT", "Target velocity of a motor in Hz"},
    {"Velocity_Actual_Value", "DINT", "Actual velocity of a motor in Hz"},
    {"Keyboard_KeyStatus", "DINT", "State of the keys of the keyboard, one bit per key"},
    {"Keyboard_Key", "BOOL", "State of one key of the keyboard"},
    {"Keyboard_LedStatus", "DINT", "State of the LEDs of the keyboard, one bit per LED"},
    {"Keyboard_Led", "BOOL", "State of one LED of the keyboard"},
    {"Display_CursorPos", "USINT", "Cursor position on the display"},
    {"Motor_Ref_PHA_DAC", "UINT", "Reference of the phase A current DAC of a motor"},
    {"Motor_Ref_PHB_DAC", "UINT", "Reference of the phase B current DAC of a motor"},
    {"Motor_Sign_PHAB", "USINT", "Current signs of the phases A and B of a motor"},
    {"Motor_Bridge_Mode_PHA", "USINT", "Bridge mode of the phase A of a motor"},
    {"Motor_Bridge_Mode_PHB", "USINT", "Bridge mode of the phase B of a motor"},
    {"Motor_Ref_Select", "USINT", "Selection of the current reference of a motor"},
    {"Motor_Range_Select", "USINT", "Selection of the current range of a motor"},
    {"Display_BackLight", "BOOL", "Switches the display backlight on and off"},
    {"Motor_Blank_Time", "USINT", "Blank time of the current chopper of a motor"},
    {"Motor_Off_Time", "USINT", "Off time of the current chopper of a motor"},
    {"Motor_Fast_Decay_Time", "USINT", "Fast decay time of the current chopper of a motor"},
    {"Motor_Oscillator_Control", "USINT", "Oscillator control of the current chopper of a motor"},
    {"Motor_Sr_Control_Bit", "USINT", "Synchronous rectification control of a motor"},
    {"Buzzer_Frequency", "UINT", "Frequency of the buzzer in Hz"},
    {"Buzzer_Status", "BOOL", "Switches the buzzer on and off"},
    {"Keyboard_Keystatus_Simulated", "DINT", "Keys of the keyboard as seen by the program, simulation included"},
    {"Keyboard_Keystatus_Simulated_Mask", "DINT", "Mask of the keys of the keyboard that are simulated"},
    {"Keyboard_Keystatus_Simulated_Image", "DINT", "Simulated state of the keys of the keyboard"},
    {"Keyboard_Key_Rising_Edge", "BOOL", "Press detected on one key of the keyboard"},
    {"Keyboard_Key_Falling_Edge", "BOOL", "Release detected on one key of the keyboard"},
    {"Keyboard_Keys_Rising_Edge", "DINT", "Presses detected on the keys of the keyboard, one bit per key"},
    {"Keyboard_Keys_Falling_Edge", "DINT", "Releases detected on the keys of the keyboard, one bit per key"},
    {"Motor_Dir_Compl", "BOOL", "Inverts the direction of a motor"},
    {"Cam_Slave_Offset", "DINT", "Position offset of a cam slave axis"},
    {"Cam_Slave_Table", "USINT", "Cam table followed by a slave axis"},
    {"Cam_Slave_Kp", "REAL", "Proportional gain of a cam slave axis"},
    {"Cam_Slave_Kv", "REAL", "Velocity gain of a cam slave axis"},
    {"Cam_Master_Source", "USINT", "Source of the cam master position"},
    {"Cam_Master_Source_Delta", "DINT", "Change of the cam master position in the last cycle"},
    {"Cam_Master_Offset", "DINT", "Position offset of the cam master"},
    {"Cam_Slave_Position_Error", "DINT", "Position error of a cam slave axis"},
    {"Cam_Slave_Velocity_Error", "DINT", "Velocity error of a cam slave axis"},
    {"Aux_Counter_Enable", "BOOL", "Enables the auxiliary counter of a motor"},
    {"Aux_Counter_Factor", "REAL", "Scale factor of the auxiliary counter of a motor"},
    {"Aux_Counter_Source_Input", "USINT", "Input counted by the auxiliary counter of a motor"},
    {"Aux_Counter_Get", "DINT", "Count of the auxiliary counter of a motor"},
    {"Aux_Counter_Ref", "DINT", "Reference count of the auxiliary counter of a motor"},
    {"Aux_Counter_Error", "DINT", "Difference between count and reference of the auxiliary counter of a motor"},
    {"Aux_Counter_Max_Error", "DINT", "Largest allowed error of the auxiliary counter of a motor"},
    {"Motor_Gear", "REAL", "Gear ratio of a motor"},
    {"KV_Modulation_Enable", "BOOL", "Enables the KV modulation profile"},
    {"KV_Modulation_Set", "USINT", "Selection of the KV modulation profile"},
    {"KV_Modulation_Offset", "DINT", "Position offset of the KV modulation profile"},
    {"KV_Modulation_Factor", "REAL", "Scale factor of the KV modulation profile"},
    {"KV_Modulation_Motor_Offset", "DINT", "Motor position offset of the KV modulation"},
    {"KV_Modulation_Motor_Factor", "REAL", "Motor scale factor of the KV modulation"},
    {"Firmware_Version", "UINT", "Version of the board firmware"},
    {"Boot_Version", "UINT", "Version of the board boot loader"},
    {"Clear_Memory", "BOOL", "Clears the user memory of the board"},
    {"Msg_Language", "USINT", "Language of the display messages"},
    {"Display_Refresh", "BOOL", "Refreshes the display"},
    {"Sensor_Axe_Prescaler", "UINT", "Prescaler of the axis sensor counter"},
    {"Sensor_Axe_Counter", "DINT", "Count of the axis sensor"},
    {"Sensor_Axe_Out", "BOOL", "Output of the axis sensor counter"},
    {"DO_HV_Prescaler", "UINT", "Prescaler of the high-voltage digital output"},
    {"DO_HV_Counter", "UINT", "Counter of the high-voltage digital output"},
    {"DO_HV_Status", "BOOL", "State of the high-voltage digital output"},
    {"DO_HV_Time_On", "UINT", "On time of the high-voltage digital output in milliseconds"},
    {"Feedback_Settings", "UINT", "Settings of the motor feedback control"},
    {"Feedback_Status", "UINT", "Status of the motor feedback control"},
    {"Feedback_Calibration_Current", "UINT", "Current used by the feedback calibration in mA"},
    {"Feedback_Calibration_Speed", "DINT", "Speed used by the feedback calibration"},
    {"Feedback_Calibration_Phase", "INT", "Phase found by the feedback calibration"},
    {"Feedback_Limit_Speed", "DINT", "Speed limit of the feedback control"},
    {"Feedback_Kp", "REAL", "Proportional gain of the feedback control"},
    {"Feedback_Kv", "REAL", "Velocity gain of the feedback control"},
    {"Feedback_Ki", "REAL", "Integral gain of the feedback control"},
    {"Feedback_Ki_Limit", "REAL", "Limit of the integral term of the feedback control"},
    {"Feedback_Ka", "REAL", "Acceleration gain of the feedback control"},
    {"Feedback_Kt", "REAL", "Torque constant of the feedback control"},
    {"Feedback_Kalfas", "REAL", "Filter constant of the feedback control"},
    {"Feedback_Max_Displacement", "DINT", "Largest allowed position error of the feedback control"},
    {"Feedback_Enc_PPR", "DINT", "Pulses per revolution of the feedback encoder"},
    {"Feedback_Kfbw_Acc", "REAL", "Feed-backward gain while accelerating"},
    {"Feedback_Kfbw_Dec", "REAL", "Feed-backward gain while decelerating"},
    {"Feedback_Kffw_Acc", "REAL", "Feed-forward gain while accelerating"},
    {"Feedback_Kffw_Dec", "REAL", "Feed-forward gain while decelerating"},
    {"Feedback_Iq_Min", "UINT", "Lowest torque current of the feedback control in mA"},
    {"Feedback_Boost_Current", "UINT", "Boost current of the feedback control in mA"},
    {"Feedback_Tau_Torque", "REAL", "Time constant of the torque filter"},
    {"Feedback_Actual_Displacement", "DINT", "Actual position error of the feedback control"},
    {"Feedback_Encoder_Filter_Time", "UINT", "Filter time of the feedback encoder"},
    {"Feedback_TMax_Over_Current", "UINT", "Longest allowed over-current time in milliseconds"},
    {"Hall_Sensor_Status", "USINT", "State of the Hall sensors of the motor"},
    {"Hall_Sensor_Position", "USINT", "Position given by the Hall sensors of the motor"},
    {"Hall_Sensor_Sequence_Detected", "UINT", "Hall sensor sequence found by the calibration"},
    {"Hall_Sensor_Sequence_Settings", "UINT", "Hall sensor sequence in use"},
    {"Motor_Poles", "USINT", "Number of the motor poles"},
    {"Position_Window_Time", "UINT", "Time the motor must stay in the position window in milliseconds"},
    {"Gear_Ratio_Motor_Revs", "DINT", "Motor revolutions of the gear ratio"},
    {"Gear_Ratio_Shaft_Revs", "DINT", "Shaft revolutions of the gear ratio"},
    {"Homing_Offset", "DINT", "Position offset after the homing"},
    {"Homing_Overrun", "DINT", "Distance the motor may run past the homing switch"},
    {"Homing_Status_Register", "UINT", "Status of the homing procedure"},
    {"Homing_Torque_Current_Limit", "UINT", "Current limit of the torque homing in mA"},
    {"Drive_Register", "UINT", "Status register of the drive"},
    {"Drive_Register_Extended", "UINT", "Extended status register of the drive"},
    {"Master_Register", "UINT", "Command register of the drive"},
    {"Drive_Input_Level", "UINT", "Active levels of the drive inputs"},
    {"Drive_Working_Settings", "UINT", "Working settings of the drive"},
    {"Drive_Working_Settings_Extended", "UINT", "Extended working settings of the drive"},
    {"Drive_Inputs_Settings", "UINT", "Functions of the drive inputs"},
    {"Motor_Start_Delay", "UINT", "Delay between the start trigger and the move in milliseconds"},
    {"I2T_Peak_Current", "UINT", "Peak current of the I2T protection in mA"},
    {"I2T_Tmax_Peak_Current", "UINT", "Longest peak current time of the I2T protection in milliseconds"},
    {"I2T_Limit", "DINT", "Limit of the I2T protection"},
    {"I2T_Actual", "DINT", "Actual value of the I2T protection"},
    {"Start_Trigger_Input_Filter", "UINT", "Filter time of the start trigger input"},
    {"B0_Digital_Inputs_Polarity", "UINT", "Polarity of the digital inputs of bank 0, one bit per input"},
    {"B0_Digital_Outputs_Polarity", "UINT", "Polarity of the digital outputs of bank 0, one bit per output"},
    {"Motor_Step_Angle", "USINT", "Step angle of the motor"},
    {"Master_Encoder_Filter_Time", "UINT", "Filter time of the master encoder input"},
    {"Encoder_Frequency", "DINT", "Frequency measured on the encoder input in Hz"},
    {"Torque_Slope", "DINT", "Slope of the torque reference"},
    {"Motor_Gear_Type", "USINT", "Kind of gear between master and motor"},
    {"Motor_Electric_Gear_KP", "REAL", "Ratio of the electric gear of the motor"},
    {"Electric_Gear_Ext_Speed_Ref", "DINT", "External speed reference of the electric gear"},
    {"Motor_R", "UINT", "Winding resistance of the motor in milliohm"},
    {"Motor_R_Detected", "UINT", "Winding resistance found by the calibration in milliohm"},
    {"Motor_L", "UINT", "Winding inductance of the motor in microhenry"},
    {"Motor_L_Detected", "UINT", "Winding inductance found by the calibration in microhenry"},
    {"Motor_Overrun", "DINT", "Distance the motor may run past its target"},
    {"NodeId", "USINT", "Node id of the drive on the field bus"},
    {"Nominal_Current", "UINT", "Nominal current of the motor in mA"},
    {"Stop_Trigger_Input_Filter", "UINT", "Filter time of the stop trigger input"},
    {"Motor_Stop_Trigger_Options", "UINT", "Options of the stop trigger"},
    {"Drive_Voltage_Actual_Value", "UINT", "Actual supply voltage of the drive in mV"},
    {"Drive_Temperature_Actual_Value", "INT", "Actual temperature of the drive in degrees Celsius"},
    {"Max_Torque", "UINT", "Highest torque of the motor in thousandths of the nominal torque"},
    {"Torque_Demand", "INT", "Torque asked of the motor in thousandths of the nominal torque"},
    {"Target_Torque", "INT", "Target torque of the motor in thousandths of the nominal torque"},
    {"Motor_SPR", "DINT", "Steps per revolution of the motor"},
    {"CANopen_SDO_Ch2_Status", "UINT", "Status of the last SDO communication on CANopen channel 2"},
    {"CANopen_Rx_EMCY_Ch2_Status", "DINT", "Bit map of the nodes that sent an emergency message on CANopen channel 2"},
    {"CANopen_Rx_PDO_Ch2_Status", "DINT", "Bit map of the receive PDOs refreshed on CANopen channel 2"},
    {"CANopen_Event_Ch2", "UINT", "Last event of the CANopen master on channel 2"},
    {"CANopen_NMM_Nodes_Ch2_Status", "DINT", "Bit map of the guarded nodes that answer on CANopen channel 2"},
    {"CANopen_NMM_Nodes_Ch2_Event", "DINT", "Bit map of the guarded nodes whose state changed on CANopen channel 2"},
    {"CANopen_NMM_Nodes_Ch2_BootUp", "DINT", "Bit map of the nodes that sent a boot-up message on CANopen channel 2"},
    {"Config", "UINT", "Configuration register of a stepper driver"},
    {"K_Therm", "USINT", "Thermal compensation factor of a stepper driver"},
    {"KVal_Acc", "USINT", "Voltage amplitude of a stepper driver while accelerating"},
    {"KVal_Dec", "USINT", "Voltage amplitude of a stepper driver while decelerating"},
    {"KVal_Hold", "USINT", "Voltage amplitude of a stepper driver at standstill"},
    {"KVal_Run", "USINT", "Voltage amplitude of a stepper driver at constant speed"},
    {"Fn_Slp_Acc", "USINT", "Back-EMF compensation slope of a stepper driver while accelerating"},
    {"Fn_Slp_Dec", "USINT", "Back-EMF compensation slope of a stepper driver while decelerating"},
    {"Fs_Spd", "UINT", "Full step speed threshold of a stepper driver"},
    {"Int_Speed", "UINT", "Intersect speed of the back-EMF compensation of a stepper driver"},
    {"Ocd_Th", "USINT", "Over-current threshold of a stepper driver"},
    {"St_Slp", "USINT", "Start slope of the back-EMF compensation of a stepper driver"},
    {"Stall_Th", "USINT", "Stall detection threshold of a stepper driver"},
    {"Status", "UINT", "Status register of a stepper driver"},
    {"Obj", "UINT", "Reserved system objects, numbered in hexadecimal"},
};

// The objects documented for kBoardKxr, in the order BuildObjectInfos writes them. Each entry must
// match the Name of some kObjectHints row regardless of case. An entry that matches none gets hint
// -1: it fires the assert in debug builds and is otherwise left out of the output. Entries must be
// bare names, because the static_assert below rejects any '['.
constexpr const char* kKxrHintRows[] = {
 "Display_Value", "Task_Current", "Task_Switch_Enable", "Data_Stack_Pointer", "Data_Stack_Dint",
 "Data_Stack_Real", "CANopen_SDO_Ch0_Status", "CANopen_SDO_Ch1_Status", "CANopen_SDO_Timeout",
 "CANopen_Rx_EMCY_Ch0_Status", "CANopen_Rx_EMCY_Ch1_Status", "CANopen_Rx_PDO_Ch0_Status",
 "CANopen_Rx_PDO_Ch1_Status", "CANopen_Event_Ch0", "CANopen_Event_Ch1",
 "CANopen_NMM_Nodes_Ch0_Status", "CANopen_NMM_Nodes_Ch1_Status", "CANopen_NMM_Nodes_Ch0_Event",
 "CANopen_NMM_Nodes_Ch1_Event", "CANopen_NMM_Nodes_Ch0_BootUp", "CANopen_NMM_Nodes_Ch1_BootUp",
 "Exp_Config", "Exp_Version", "Io_Link", "Io_Link_Status", "Timer", "Version", "Prog_Info",
 "Error_Code", "Error_Line", "Filename", "Dips", "Dip", "Edge_Inputs_Priority",
 "Level_Inputs_Priority", "Timers_Priority", "Variables_Priority", "Stack_Pointer", "System_Code",
 "Program_Priority", "Time", "Random", "Error_Register", "System_Priority", "B1_Digital_Inputs",
 "B1_Digital_Inputs_Mask", "B1_Digital_Outputs", "B1_Digital_In", "B1_Digital_Out",
 "B0_Digital_Inputs", "B0_Digital_Inputs_Mask", "B0_Digital_Outputs", "B0_Digital_In",
 "B0_Digital_Out", "NMM_Nodes_Number", "NMM_Nodes_Timeout", "NMM_Nodes_Check", "Store_Parameters",
 "Restore_Parameters", "B0_Digital_In_Filter", "B1_Digital_In_Filter", "B0_Digital_In_Rising_Edge",
 "B1_Digital_In_Rising_Edge", "B0_Digital_In_Falling_Edge", "B1_Digital_In_Falling_Edge",
 "B0_Digital_Inputs_Simulated", "B1_Digital_Inputs_Simulated", "B0_Digital_Inputs_Simulated_Mask",
 "B1_Digital_Inputs_Simulated_Mask", "B0_Digital_Inputs_Simulated_Image",
 "B1_Digital_Inputs_Simulated_Image", "B0_Digital_Inputs_Rising_Edge",
 "B1_Digital_Inputs_Rising_Edge", "B0_Digital_Inputs_Falling_Edge",
 "B1_Digital_Inputs_Falling_Edge", "Encoder_Actual_Value", "Counter_Config", "Aux_Counter",
 "Aux_Frequency", "Encoder_Multiplier", "Encoder_Zero_Enable", "Cam_BOS_Adjust_Enable",
 "Cam_BOS_Adjust_Speed", "Cam_BOS_Adjust_Start_Address", "Cam_BOS_Adjust_Factor",
 "Cam_BOS_Check_Rotation", "Cam_Generation_Frequency", "Cam_Generation_Enable", "Cam_Selected",
 "Cam_Num_Devices", "Cam_Switch_By_Input_Enable", "Cam_Switch_By_Input_Detected",
 "Cam_Switch_Input_Level", "Cam_Switch_Input", "Cam_Factor", "Cam_Table_Index", "Cam_Table_Size",
 "Cam_Encoder_Min_BOS_Adjust", "Cam_Encoder_Max_BOS_Adjust", "Cam_Encoder_Min_Switch",
 "Cam_Encoder_Max_Switch", "Cam_Encoder_Min_Homing", "Cam_Encoder_Max_Homing",
 "Cam_Encoder_Min_BOS_Check", "Cam_Encoder_Min_BOS_PreCheck", "Cam_Encoder_Max_BOS_Check",
 "Cam_Force_Homing", "Cam_Homing_Offset", "Morvan_IPS", "Cam_Encoder_Min_Nick_Find",
 "Cam_Encoder_Min_Nick_Find2", "Cam_Encoder_Max_Nick_Find", "Cam_Encoder_Max_Nick_Find2",
 "Cam_Force_Nick_Find", "Encoder_Zero_Offset", "Cam_Encoder_Min_Orientation",
 "Cam_Encoder_Max_Orientation", "Cam_Force_Orientation", "Cam_Orientation_Input",
 "Cam_Orientation_Input_Level", "Modbus_Master_Timeout", "Modbus_Master_Tx_Counter",
 "Modbus_Master_Errors_Counter", "Modbus_Master_Nodes_Status", "Analog_In", "Analog_Out",
 "ClockOut_Velocity", "ClockOut_Velocity_Actual_Value", "ClockOut_Acceleration", "Date_Year",
 "Date_Month", "Date_Day", "Time_Hour", "Time_Minute", "Time_Second", "Date_Time_Control",
 "Date_Time_Status", "Profibus_Refresh_Enable", "Profibus_Status", "CANopen_Baudrate",
 "EtherCAT_ALStatus_Code", "Cam_Orientation_Input2", "Cam_Orientation_Input2_Level",
 "Cam_Orientation_Input3", "Cam_Orientation_Input3_Level", "Cam_Orientation_Type",
 "Cam_Encoder_Min_Orientation2", "Cam_Encoder_Max_Orientation2", "Cam_Encoder_Min_Orientation3",
 "Cam_Encoder_Max_Orientation3", "Cam_Orientation_Dynamic_Shift", "Ethernet_IP_Address",
 "Ethernet_IP_Netmask", "Ethernet_IP_Gateway", "Ethernet_MAC_Address", "ProfiNET_IP_Address",
 "ProfiNET_MAC_Address", "ProfiNET_Exp_Product_Code", "ProfiNET_Exp_Software_Version",
 "ProfiNET_Update_Time", "ROT_Enable", "ROT_N_Plates", "ROT_N_Trigger", "ROT_Encoder_PPR",
 "ROT_Encoder_Position_No_Offset", "ROT_Encoder_Product_Sensor_Min_Pos",
 "ROT_Encoder_Product_Sensor_Max_Pos", "ROT_Plates_Status", "ROT_Encoder_Plate_Position",
 "ROT_Encoder_Trigger_Position", "ROT_Shift_Register_Product_Sensor",
 "ROT_Shift_Register_Product_Sensor_Buffer", "ROT_Status", "TCP_Server_IP_Address",
 "TCP_Server_Port", "TCP_Client_Port", "TCP_Client_Command", "TCP_Client_LastError",
 "TCP_Client_Status",
};

// The list for kBoardQmz, under the same rules as kKxrHintRows. Names shared with the other lists,
// such as "Timer" or "Analog_In", resolve to the same kObjectHints row and so the same type and
// description. Only the ARRAY count can differ, because BuildObjectInfos takes it from this
// board's own object list.
constexpr const char* kQmzHintRows[] = {
 "Timer", "Version", "Prog_Info", "Error_Code", "Error_Line", "Filename", "Dips", "Dip",
 "Edge_Inputs_Priority", "Level_Inputs_Priority", "Timers_Priority", "Variables_Priority",
 "Stack_Pointer", "System_Code", "Program_Priority", "Time", "Random", "Error_Register",
 "System_Priority", "B1_Digital_Inputs", "B1_Digital_Inputs_Mask", "B1_Digital_Outputs",
 "B1_Digital_In", "B1_Digital_Out", "B0_Digital_Inputs", "B0_Digital_Inputs_Mask",
 "B0_Digital_Outputs", "B0_Digital_In", "B0_Digital_Out", "CANopen_Baudrate",
 "CANopen_SDO_Ch0_Status", "CANopen_SDO_Timeout", "CANopen_Rx_EMCY_Ch0_Status",
 "CANopen_Rx_PDO_Ch0_Status", "CANopen_Event_Ch0", "CANopen_NMM_Nodes_Ch0_Status",
 "CANopen_NMM_Nodes_Ch0_Event", "CANopen_NMM_Nodes_Ch0_BootUp", "Position_Actual_Value",
 "Motor_Running", "Min_Current", "Max_Current", "Boost_Current", "Current_Actual_Value", "Time_Rwc",
 "Min_Profile_Velocity", "Max_Profile_Velocity", "Profile_Acceleration", "Profile_Deceleration",
 "Freq_Full_Step", "Motor_Steps", "Wave_Current", "Profile_Velocity", "Velocity_Actual_Value",
 "Keyboard_KeyStatus", "Keyboard_Key", "Keyboard_LedStatus", "Keyboard_Led", "Display_CursorPos",
 "Motor_Ref_PHA_DAC", "Motor_Ref_PHB_DAC", "Motor_Sign_PHAB", "Motor_Bridge_Mode_PHA",
 "Motor_Bridge_Mode_PHB", "Motor_Ref_Select", "Motor_Range_Select", "Display_BackLight",
 "Motor_Blank_Time", "Motor_Off_Time", "Motor_Fast_Decay_Time", "Motor_Oscillator_Control",
 "Motor_Sr_Control_Bit", "Analog_In", "Analog_Out", "Buzzer_Frequency", "Buzzer_Status",
 "Store_Parameters", "Restore_Parameters", "B0_Digital_In_Filter", "B1_Digital_In_Filter",
 "B0_Digital_In_Rising_Edge", "B1_Digital_In_Rising_Edge", "B0_Digital_In_Falling_Edge",
 "B1_Digital_In_Falling_Edge", "B0_Digital_Inputs_Simulated", "B1_Digital_Inputs_Simulated",
 "B0_Digital_Inputs_Simulated_Mask", "B1_Digital_Inputs_Simulated_Mask",
 "B0_Digital_Inputs_Simulated_Image", "B1_Digital_Inputs_Simulated_Image",
 "Keyboard_Keystatus_Simulated", "Keyboard_Keystatus_Simulated_Mask",
 "Keyboard_Keystatus_Simulated_Image", "Keyboard_Key_Rising_Edge", "Keyboard_Key_Falling_Edge",
 "B0_Digital_Inputs_Rising_Edge", "B1_Digital_Inputs_Rising_Edge", "B0_Digital_Inputs_Falling_Edge",
 "B1_Digital_Inputs_Falling_Edge", "Keyboard_Keys_Rising_Edge", "Keyboard_Keys_Falling_Edge",
 "Motor_Dir_Compl", "Cam_Table_Index", "Cam_Table_Size", "Cam_Slave_Offset", "Cam_Slave_Table",
 "Cam_Slave_Kp", "Cam_Slave_Kv", "Cam_Factor", "Cam_Generation_Enable", "Cam_Master_Source",
 "Cam_Master_Source_Delta", "Cam_Master_Offset", "Cam_Slave_Position_Error",
 "Cam_Slave_Velocity_Error", "Aux_Counter_Enable", "Aux_Counter_Factor", "Aux_Counter_Source_Input",
 "Aux_Counter_Get", "Aux_Counter_Ref", "Aux_Counter_Error", "Aux_Counter_Max_Error", "Motor_Gear",
 "KV_Modulation_Enable", "KV_Modulation_Set", "KV_Modulation_Offset", "KV_Modulation_Factor",
 "KV_Modulation_Motor_Offset", "KV_Modulation_Motor_Factor", "NMM_Nodes_Number",
 "NMM_Nodes_Timeout", "NMM_Nodes_Check", "Firmware_Version", "Boot_Version", "Task_Current",
 "Task_Switch_Enable", "Data_Stack_Pointer", "Data_Stack_Dint", "Data_Stack_Real", "Morvan_IPS",
 "Date_Year", "Date_Month", "Date_Day", "Time_Hour", "Time_Minute", "Time_Second",
 "Date_Time_Control", "Date_Time_Status", "Clear_Memory", "Msg_Language", "Display_Refresh",
 "Sensor_Axe_Prescaler", "Sensor_Axe_Counter", "Sensor_Axe_Out", "Ethernet_IP_Address",
 "Ethernet_IP_Netmask", "Ethernet_IP_Gateway", "DO_HV_Prescaler", "DO_HV_Counter", "DO_HV_Status",
 "DO_HV_Time_On",
};

// The list for kBoardXol, under the same rules as kKxrHintRows. An entry such as "Obj" becomes
// "UINT ARRAY[n]: ..." only if the board's object list has entries "Obj[..]" and no plain "Obj".
// Otherwise it gets the plain text, even when the object list lacks the name entirely.
constexpr const char* kXolHintRows[] = {
 "Timer", "Version", "Prog_Info", "Error_Code", "Error_Line", "Filename", "Dips", "Dip",
 "Edge_Inputs_Priority", "Level_Inputs_Priority", "Timers_Priority", "Variables_Priority",
 "Stack_Pointer", "System_Code", "Program_Priority", "Time", "Random", "Error_Register",
 "System_Priority", "B1_Digital_Inputs", "B1_Digital_Inputs_Mask", "B1_Digital_Outputs",
 "B1_Digital_In", "B1_Digital_Out", "B0_Digital_Inputs", "B0_Digital_Inputs_Mask",
 "B0_Digital_Outputs", "B0_Digital_In", "B0_Digital_Out", "Feedback_Settings", "Feedback_Status",
 "Feedback_Calibration_Current", "Feedback_Calibration_Speed", "Feedback_Calibration_Phase",
 "Feedback_Limit_Speed", "Feedback_Kp", "Feedback_Kv", "Feedback_Ki", "Feedback_Ki_Limit",
 "Feedback_Ka", "Feedback_Kt", "Feedback_Kalfas", "Feedback_Max_Displacement", "Feedback_Enc_PPR",
 "Feedback_Kfbw_Acc", "Feedback_Kfbw_Dec", "Feedback_Kffw_Acc", "Feedback_Kffw_Dec",
 "Feedback_Iq_Min", "Feedback_Boost_Current", "Feedback_Tau_Torque", "Feedback_Actual_Displacement",
 "Feedback_Encoder_Filter_Time", "Feedback_TMax_Over_Current", "Hall_Sensor_Status",
 "Hall_Sensor_Position", "Hall_Sensor_Sequence_Detected", "Hall_Sensor_Sequence_Settings",
 "Motor_Poles", "Position_Window_Time", "Gear_Ratio_Motor_Revs", "Gear_Ratio_Shaft_Revs",
 "Homing_Offset", "Homing_Overrun", "Homing_Status_Register", "Homing_Torque_Current_Limit",
 "Drive_Register", "Drive_Register_Extended", "Master_Register", "Drive_Input_Level",
 "Drive_Working_Settings", "Drive_Working_Settings_Extended", "Drive_Inputs_Settings",
 "Motor_Start_Delay", "I2T_Peak_Current", "I2T_Tmax_Peak_Current", "I2T_Limit", "I2T_Actual",
 "Start_Trigger_Input_Filter", "B0_Digital_Inputs_Polarity", "B0_Digital_Outputs_Polarity",
 "Motor_Step_Angle", "Master_Encoder_Filter_Time", "Encoder_Actual_Value", "Counter_Config",
 "Encoder_Frequency", "Torque_Slope", "Motor_Gear_Type", "Motor_Electric_Gear_KP",
 "Electric_Gear_Ext_Speed_Ref", "Motor_R", "Motor_R_Detected", "Motor_L", "Motor_L_Detected",
 "Motor_Overrun", "NodeId", "Nominal_Current", "Stop_Trigger_Input_Filter",
 "Motor_Stop_Trigger_Options", "Drive_Voltage_Actual_Value", "Drive_Temperature_Actual_Value",
 "Max_Torque", "Torque_Demand", "Target_Torque", "Time_RWC", "Motor_SPR", "Position_Actual_Value",
 "Motor_Running", "Min_Current", "Max_Current", "Boost_Current", "Current_Actual_Value", "Time_Rwc",
 "Min_Profile_Velocity", "Max_Profile_Velocity", "Profile_Acceleration", "Profile_Deceleration",
 "Freq_Full_Step", "Motor_Steps", "Profile_Velocity", "Velocity_Actual_Value", "Analog_In",
 "Analog_Out", "Store_Parameters", "Restore_Parameters", "B0_Digital_In_Filter",
 "B1_Digital_In_Filter", "B0_Digital_In_Rising_Edge", "B1_Digital_In_Rising_Edge",
 "B0_Digital_In_Falling_Edge", "B1_Digital_In_Falling_Edge", "B0_Digital_Inputs_Simulated",
 "B1_Digital_Inputs_Simulated", "B0_Digital_Inputs_Simulated_Mask",
 "B1_Digital_Inputs_Simulated_Mask", "B0_Digital_Inputs_Simulated_Image",
 "B1_Digital_Inputs_Simulated_Image", "B0_Digital_Inputs_Rising_Edge",
 "B1_Digital_Inputs_Rising_Edge", "B0_Digital_Inputs_Falling_Edge",
 "B1_Digital_Inputs_Falling_Edge", "Motor_Gear", "Boot_Version", "Task_Current",
 "Task_Switch_Enable", "Data_Stack_Pointer", "Data_Stack_Dint", "Data_Stack_Real", "Morvan_IPS",
 "Date_Year", "Date_Month", "Date_Day", "Time_Hour", "Time_Minute", "Time_Second",
 "Date_Time_Control", "Date_Time_Status", "Clear_Memory", "CANopen_SDO_Ch2_Status",
 "CANopen_SDO_Timeout", "CANopen_Rx_EMCY_Ch2_Status", "CANopen_Rx_PDO_Ch2_Status",
 "CANopen_Rx_PDO_Ch1_Status", "CANopen_Event_Ch2", "CANopen_Event_Ch1",
 "CANopen_NMM_Nodes_Ch2_Status", "CANopen_NMM_Nodes_Ch2_Event", "CANopen_NMM_Nodes_Ch2_BootUp",
 "NMM_Nodes_Number", "NMM_Nodes_Timeout", "NMM_Nodes_Check", "Config", "K_Therm", "KVal_Acc",
 "KVal_Dec", "KVal_Hold", "KVal_Run", "Fn_Slp_Acc", "Fn_Slp_Dec", "Fs_Spd", "Int_Speed", "Ocd_Th",
 "St_Slp", "Stall_Th", "Status", "Obj",
};

// The hint of each row of a board's list, found when the program is built:
// the index into kObjectHints, -1 for a row without a hint.
template <size_t N>
constexpr std::array<int16_t, N> HintsOfRows(const char* const (&rows)[N])
{
    // The {} gives every element a value, which constant evaluation needs before any element is
    // read. The loop then overwrites each element with -1 or a hint index.
    std::array<int16_t, N> hints{};
    // A single pass over the board list. The cost is one first-letter comparison per row and hint,
    // with SameName called only when the first letters tie.
    for (size_t row = 0; row < N; ++row) {
        // The default for a row that no hint matches. BuildObjectInfos asserts on it and skips it.
        hints[row] = -1;
        // Measured once, and first letters compared before whole names, so
        // that the search stays within every compiler's constexpr budget.
        const std::string_view name(rows[row]);
        // An empty row has no first letter. char(0) equals the upper-cased first letter of no Name
        // in kObjectHints, so an empty row keeps -1. AsciiUpper on both sides makes the filter
        // ignore case as SameName does, so "time_rwc" and "Time_Rwc" both give 'T' and are not
        // rejected before SameName sees them.
        const char first = name.empty() ? char(0) : AsciiUpper(name[0]);
        // A linear scan in table order, and the first match wins. For example, the kBoardQmz row
        // "Timer" has first letter 'T'. Task_Current (index 1) and Task_Switch_Enable (index 2)
        // pass the letter test but fail SameName. Hint 25, "Timer", then matches, so
        // kQmzRowHints[0] is 25.
        for (size_t hint = 0; hint < std::size(kObjectHints); ++hint) {
            // The && short-circuits, so the costlier whole-name comparison runs only for hints
            // that start with the same letter. Name[0] is read without a check, which relies on
            // every hint Name being a non-empty literal.
            if (AsciiUpper(kObjectHints[hint].Name[0]) == first && SameName(kObjectHints[hint].Name, name)) {
                hints[row] = int16_t(hint);
                // Leaving at the first match keeps the lowest index when two hint rows share a
                // name.
                break;
            }
        }
    }
    // Returned by value into the constexpr arrays below, so the whole search runs while the
    // program is built and costs nothing at run time.
    return hints;
}

// Whether no row names an object with a bracket (ObjectShapes below counts on it).
template <size_t N>
constexpr bool RowsWithoutBrackets(const char* const (&rows)[N])
{
    // Any row that contains '[' anywhere makes the result false and fails the static_assert below.
    for (const char* row : rows) {
        if (std::string_view(row).find('[') != std::string_view::npos)
            return false;
    }
    return true;
}

// The build fails if a board list names an indexed entry such as "Timer[0]". ObjectShapes::Of
// probes with the full row text, while its groups are keyed by the text before '['. Such a row
// would match no group, return 0, and always get the plain text.
static_assert(RowsWithoutBrackets(kKxrHintRows) && RowsWithoutBrackets(kQmzHintRows) &&
              RowsWithoutBrackets(kXolHintRows));

// Evaluated at compile time. A list entry with no matching hint is left as -1 here without any
// build error; only the assert in BuildObjectInfos reports it, at run time in debug builds.
constexpr auto kKxrRowHints = HintsOfRows(kKxrHintRows);
constexpr auto kQmzRowHints = HintsOfRows(kQmzHintRows);
constexpr auto kXolRowHints = HintsOfRows(kXolHintRows);

// A board's list and its hint indexes as parallel spans. Both come from the same array of length
// N, so they have the same size, and BuildObjectInfos uses one row index for both.
struct BoardHintRows {
    std::span<const char* const> Names;
    std::span<const int16_t> Hints;
};

// Maps a board code to its list and its compile-time hints. std::span converts directly from the
// built-in arrays and the std::array values.
BoardHintRows HintRows(uint32_t board)
{
    switch (board) {
    case kBoardKxr:
        return {kKxrHintRows, kKxrRowHints};
    case kBoardQmz:
        return {kQmzHintRows, kQmzRowHints};
    case kBoardXol:
        return {kXolHintRows, kXolRowHints};
    // Any other board code gives two empty spans. BuildObjectInfos then writes nothing and returns
    // 0.
    default:
        return {};
    }
}

// How the board names objects, for names without a bracket: the board's
// objects grouped by their name up to the first '[' (without regard to case),
// with how many of each group had a bracket there and whether one did not.
class ObjectShapes {
public:
    // Builds the groups once for each BuildObjectInfos call, from the board's object list. Each
    // Base is a view into an object string, so the instance is only usable while those strings
    // live. The slot table is sized for at most kSystemObjectNamesSize entries in objects.
    explicit ObjectShapes(std::span<const char* const> objects)
    {
        // There is at most one group per entry, so after this reserve push_back never reallocates
        // while the constructor runs.
        m_groups.reserve(objects.size());
        for (const char* object : objects) {
            const std::string_view entry(object);
            // npos for a plain entry such as "Version", or the position of the first '[' in an
            // entry such as "Timer[3]".
            const size_t bracket = entry.find('[');
            // substr(0, npos) keeps the whole entry, so a plain entry is its own base. "Timer[3]"
            // gives the base "Timer".
            const std::string_view base = entry.substr(0, bracket);
            // Gives the slot of an existing group whose base matches in any case, or the free slot
            // where this base belongs. Bases that differ only in case therefore share one group.
            size_t slot = Probe(base);
            // A slot value of 0 marks a free slot. Used slots store the group's index plus 1, so
            // the first group is stored as 1.
            if (m_slots[slot] == 0) {
                m_groups.push_back({base, 0, false});
                m_slots[slot] = int16_t(m_groups.size());
            }
            // Converts the 1-based slot value back to the group's vector index. This works for
            // both a new group and one found again.
            Group& group = m_groups[size_t(m_slots[slot] - 1)];
            // Updates the counts for the group. Example: entries "Timer[0]" to "Timer[15]" give
            // Indexed 16 and Plain false. A further "Timer" entry sets Plain. Duplicate indexed
            // entries are each counted, so listing "Timer[0]" twice adds 2.
            if (bracket == std::string_view::npos)
                group.Plain = true;
            else
                ++group.Indexed;
        }
    }

    // 0 = not at all, -1 = a plain entry NAME, n > 0 = n indexed entries
    // NAME[..] and no plain one.
    int Of(std::string_view name) const
    {
        // Probes with the name exactly as given. A name containing '[' would match no base, which
        // is why the board lists are asserted to have none.
        const int16_t slot = m_slots[Probe(name)];
        // No group means the board's object list has no entry with this base. BuildObjectInfos
        // then falls back to the plain text.
        if (slot == 0)
            return 0;
        const Group& group = m_groups[size_t(slot - 1)];
        // A plain entry takes precedence: a group with both "X" and "X[0]" returns -1, so the text
        // gets no ARRAY part. With only "Timer[0]" to "Timer[15]" the result is 16.
        return group.Plain ? -1 : group.Indexed;
    }

private:
    // A run of entries that share a base. Groups appear in m_groups in the order their base first
    // occurs in objects.
    struct Group {
        // The text before '[' in the first entry of the group, viewed inside the caller's string.
        // SameName compares it during probing.
        std::string_view Base;
        // The number of entries in this group that had a '['.
        int Indexed;
        // Set by any entry of the group without a bracket. It makes Of return -1 whatever Indexed
        // is.
        bool Plain;
    };

    // The slot of that name's group, or the free slot where it would go.
    size_t Probe(std::string_view name) const
    {
        // The & acts as a modulo only when the slot count is a power of two. The result is always
        // a valid index either way.
        const size_t mask = m_slots.size() - 1;
        // The starting slot comes from the name's hash. A group is found only if NameHash gives
        // the same value for names that SameName treats as equal. Otherwise the same base in
        // another case would start elsewhere and could open a second group.
        size_t i = NameHash(name) & mask;
        // Linear probing moves to the next slot, wrapping from the last slot to 0. It stops at a
        // free slot or at a group whose base matches. The loop ends only because the table always
        // has a free slot, which the 2x sizing provides.
        while (m_slots[i] != 0 && !SameName(m_groups[size_t(m_slots[i] - 1)].Base, name))
            i = (i + 1) & mask;
        // Callers tell a found group from a free slot by checking whether m_slots at this index is
        // 0.
        return i;
    }

    // Twice the most objects a board has: a free slot always ends a probe.
    std::array<int16_t, 2 * kSystemObjectNamesSize> m_slots{};
    // Owned group records, indexed by the slot values minus 1. Group records are never removed, so
    // stored slot values stay valid for the object's lifetime.
    std::vector<Group> m_groups;
};

} // namespace

// Writes one SystemObjectInfo for each hinted row of the board's list, in that list's order, and
// returns how many it wrote. objects is the board's object list; it only decides whether a row
// shows an ARRAY count. out must hold at least as many entries as the board list has rows, because
// span indexing is unchecked.
int BuildObjectInfos(uint32_t board, std::span<const char* const> objects, NameArena& arena,
                     std::span<SystemObjectInfo> out)
{
    // The hint indexes were resolved at compile time, so this step only selects the board's
    // arrays.
    const BoardHintRows rows = HintRows(board);
    // Built fresh on every call from objects. It views those strings, so it must not outlive this
    // call.
    const ObjectShapes shapes(objects);
    // Both the number of entries written and the next index in out.
    int count = 0;
    for (size_t row = 0; row < rows.Names.size(); ++row) {
        const char* name = rows.Names[row];
        // -1 can only come from a list entry that matched no kObjectHints name.
        if (rows.Hints[row] < 0) {
            // Stops debug builds. With NDEBUG the assert does nothing, the row is skipped, and the
            // returned count falls below the number of list rows.
            assert(!"object hint row without a hint");
            continue;
        }
        // The index is non-negative here and came from HintsOfRows, which only stores indexes
        // within kObjectHints.
        const ObjectHint& hint = kObjectHints[size_t(rows.Hints[row])];
        // The row name is bare (checked by the static_assert), so it probes its group directly.
        // The result is 0 when the object list has no such base, -1 for a plain entry, or the
        // indexed count.
        const int shape = shapes.Of(name);
        // Only a positive count adds the ARRAY part; 0 and -1 both give the plain form. Example:
        // plain "Version" gives "UINT: Firmware version of the board". With sixteen entries
        // "Timer[..]" and no plain one, "Timer" gives "DINT ARRAY[16]: Timers of the user program,
        // counting in milliseconds".
        const char* text = shape > 0 ? arena.Join({hint.Type, " ARRAY[", std::to_string(shape), "]: ", hint.Description})
                                     : arena.Join({hint.Type, ": ", hint.Description});
        // The shown name is the board list's own string, not the kObjectHints Name, so the output
        // uses the spelling of the list.
        out[count++] = {name, text};
    }
    // Equals rows.Names.size() when every row has a hint. It is 0 for an unknown board.
    return count;
}
